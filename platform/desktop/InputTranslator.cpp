/*
 * Turns SDL events into calls on an input sink, with positions in drawable pixels. Mouse and
 * finger events both pass through pointer(), which remembers the held pointers in _held and drops
 * moves and hovers that do not fit that state. Wheel, key, window and quit events go to the sink
 * directly. Events of other kinds are ignored.
 */
#include "platform/desktop/InputTranslator.h"

#include <SDL.h>

#include <cmath>

namespace pf {

namespace {

// Added to SDL's finger number: finger 0 becomes touch id 1.
constexpr int FINGER_ID_BASE = 1;

} // namespace

// SDL gives mouse positions in window units. With a window 800 wide and a drawable of 1600 the
// scale is 2, so x 100 becomes 200. A width of 0 gives 1 instead of a division by zero.
double InputTranslator::pixelScaleX() const
{
    int windowWidth = 0;
    int drawableWidth = 0;
    SDL_GetWindowSize(_window, &windowWidth, nullptr);
    SDL_GL_GetDrawableSize(_window, &drawableWidth, nullptr);
    return windowWidth > 0 ? double(drawableWidth) / windowWidth : 1.0;
}

double InputTranslator::pixelScaleY() const
{
    int windowHeight = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(_window, nullptr, &windowHeight);
    SDL_GL_GetDrawableSize(_window, nullptr, &drawableHeight);
    return windowHeight > 0 ? double(drawableHeight) / windowHeight : 1.0;
}

void InputTranslator::pointer(int id, IInputSink::TouchKind kind, double x, double y)
{
    using Kind = IInputSink::TouchKind;
    switch (kind) {
    case Kind::Down:
        _held[id] = {x, y};
        break;
    case Kind::Move: {
        auto found = _held.find(id);
        // A move counts only between a press and a release that were seen here; a drag that began
        // elsewhere is dropped.
        if (found == _held.end()) {
            return;
        }
        // Measured from the last position passed on, not from the last event, so a slow drift adds
        // up and gets through in the end.
        if (std::hypot(x - found->second.x, y - found->second.y) < JITTER_PIXELS) {
            return;
        }
        found->second = {x, y};
        break;
    }
    case Kind::Up:
        // A release is passed on even when no press was recorded; erasing an unknown id does
        // nothing.
        _held.erase(id);
        break;
    case Kind::Hover:
        // A held pointer reports moves, so a hover with the same id would contradict its press.
        if (_held.contains(id)) {
            return;
        }
        break;
    }
    _sink.touch(id, kind, x, y);
}

void InputTranslator::handle(const SDL_Event& event)
{
    using Kind = IInputSink::TouchKind;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. The finger cases below handle those, and
        // without this test each touch would count twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        pointer(MOUSE_TOUCH_ID, event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                event.button.x * pixelScaleX(), event.button.y * pixelScaleY());
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        pointer(MOUSE_TOUCH_ID, (event.motion.state & SDL_BUTTON_LMASK) != 0 ? Kind::Move : Kind::Hover,
                event.motion.x * pixelScaleX(), event.motion.y * pixelScaleY());
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int width = 0;
        int height = 0;
        // Finger positions run from 0 to 1 across the window, so they are multiplied by the
        // drawable size: 0.5 of 1080 pixels is 540. The window scale is not needed.
        SDL_GL_GetDrawableSize(_window, &width, &height);
        Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down : event.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
        if (kind == Kind::Down) {
            // A finger has no hover of its own; the game sees one at the spot just before the press, as it sees the
            // mouse come over a part before it is pressed.
            pointer(FINGER_ID_BASE + static_cast<int>(event.tfinger.fingerId), Kind::Hover, event.tfinger.x * width,
                    event.tfinger.y * height);
        }
        // This has to follow the hover: once pointer() has recorded the press, it drops hovers for
        // that id.
        pointer(FINGER_ID_BASE + static_cast<int>(event.tfinger.fingerId), kind, event.tfinger.x * width,
                event.tfinger.y * height);
        return;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        // The place of the scroll is taken from the mouse's current position, in window units, and
        // scaled like the other mouse positions.
        SDL_GetMouseState(&x, &y);
        // Prefers the fractional steps of smooth scrolling and falls back to whole ones. A purely
        // sideways scroll leaves 0 and is not passed on.
        double steps = event.wheel.preciseY != 0 ? event.wheel.preciseY : event.wheel.y;
        if (steps != 0) {
            _sink.wheel(x * pixelScaleX(), y * pixelScaleY(), steps);
        }
        return;
    }
    case SDL_KEYDOWN: {
        // Holding a key down repeats the event; only the first one reaches the sink.
        if (event.key.repeat != 0) {
            return;
        }
        bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        SDL_Keycode code = event.key.keysym.sym;
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
            _sink.key(Key::Back, 0, shift);
        } else if (code == SDLK_MENU || code == SDLK_APPLICATION) {
            _sink.key(Key::Menu, 0, shift);
        } else if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
            // SDL's codes for these keys equal their ASCII characters, so the cast is exact. Shift
            // does not change the code: Shift and A arrive as 'a' with shift true.
            _sink.key(Key::Letter, static_cast<char>(code), shift);
        }
        return;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // SDL sends this for any change of size, including those the program makes itself, such as
        // going full screen.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _sink.windowResized();
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            _sink.exposed();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            _sink.minimised(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window may come back maximised, so both events clear the state.
        case SDL_WINDOWEVENT_MAXIMIZED:
            _sink.minimised(false);
            return;
        default:
            return;
        }
    case SDL_QUIT:
        _sink.quitRequested();
        return;
    default:
        return;
    }
}

} // namespace pf

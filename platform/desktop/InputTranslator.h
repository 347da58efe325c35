#pragma once

#include <map>

union SDL_Event;
struct SDL_Window;

namespace pf {

/// The keys the game hears. The phone has a back key and a menu key; a hardware keyboard adds letters for the
/// developers' shortcuts.
enum class Key { Back, Menu, Letter };

/// Where translated input goes.
class IInputSink {
public:
    enum class TouchKind { Down, Move, Up, Hover };

    virtual ~IInputSink() = default;
    /// A finger or the mouse, in drawable pixels.
    virtual void touch(int id, TouchKind kind, double x, double y) = 0;
    /// Wheel steps at a point: a pinch that always ends, up zooming in.
    virtual void wheel(double x, double y, double steps) = 0;
    virtual void key(Key key, char letter, bool shift) = 0;
    virtual void windowResized() = 0;
    /// The window's pixels were lost (it was covered, say) and must all be shown again.
    virtual void exposed() {}
    virtual void minimised(bool minimised) = 0;
    virtual void quitRequested() = 0;
};

/// Turns SDL's events into the phone's: mouse and fingers into touches (a small jitter of a held touch filtered out),
/// Escape into the back key, the Menu key into the menu key, the wheel into a pinch.
class InputTranslator {
public:
    /// Moves of a held touch closer than this to where it last moved are not passed on.
    static constexpr double JITTER_PIXELS = 3;
    static constexpr int MOUSE_TOUCH_ID = 0;

    InputTranslator(SDL_Window* window, IInputSink& sink) : _window(window), _sink(sink) {}

    void handle(const SDL_Event& event);

private:
    struct Held {
        double x = 0;
        double y = 0;
    };

    void pointer(int id, IInputSink::TouchKind kind, double x, double y);
    double pixelScaleX() const;
    double pixelScaleY() const;

    SDL_Window* _window;
    IInputSink& _sink;
    std::map<int, Held> _held;
};

} // namespace pf

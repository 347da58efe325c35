#pragma once

#include "platform/display/gl/Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace pf {

/// The window that stands for the phone's screen, with its GL ES 2 context. Offscreen windows serve tests and the
/// gallery: a real context with no display (SDL's offscreen video driver).
class DesktopWindow {
public:
    static constexpr int MIN_WIDTH = 320;
    static constexpr int MIN_HEIGHT = 320;

    /// Opens the window and makes its context current; nothing, with error set to one line, when that fails.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, bool offscreen,
                                               std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// The drawable size in pixels: the screen's and the stage's size.
    int drawableWidth() const;
    int drawableHeight() const;

    void setIcon(const std::string& pngPath);
    void setFullScreen(bool fullScreen);
    bool fullScreen() const;
    bool minimised() const;
    /// Before a frame is drawn: a window shown by copying from its back buffer, whose size changed since it was
    /// last shown, swaps once, so that the driver takes the new size and the frame is drawn into a buffer of it.
    /// Copying alone never tells the driver, and a copy of the new size from the old buffer is refused by the X
    /// server, which ends the program. The swap shows the last frame again; the new size's frame is drawn whole.
    void prepareFrame();
    /// Shows what was drawn: all of it, or only the areas given.
    void present(const Renderer::Repainted& repainted);
    /// Whether what was drawn into the window stays there after it is shown, so that the next frame may repaint
    /// only a part: an offscreen window's single buffer does, and so does a window shown by copying from its back
    /// buffer (GLX_MESA_copy_sub_buffer), which is then never swapped.
    bool keepsFrame() const { return _keepsFrame; }

    SDL_Window* handle() const { return _window; }
    /// The window's X11 id, or 0 where it is no X11 window.
    unsigned long x11Window() const;

private:
    DesktopWindow() = default;

    void findCopySubBuffer();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _keepsFrame = false;
    /// glXCopySubBufferMESA, where the window's context is a GLX one that has it.
    void (*_copySubBuffer)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    void* _display = nullptr;
    unsigned long _drawable = 0;
    /// The drawable's size when the back buffer was last shown or swapped.
    int _shownWidth = 0;
    int _shownHeight = 0;
};

} // namespace pf

/*
 * Opens an SDL window with an OpenGL ES 2 context and shows finished frames in it. A frame is
 * shown either by swapping buffers or, on X11 with a GLX context that has the extension, by
 * copying areas from the back buffer; findCopySubBuffer() makes that choice once, while the window
 * opens. For each frame prepareFrame() has to run before drawing and present() after it, since the
 * copying path depends on the size noted in between. The remaining methods pass questions and
 * settings on to SDL.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <cstring>

namespace pf {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height, bool offscreen,
                                                   std::string& error)
{
    // Video comes up once and stays up until SDL_Quit: the GL driver is loaded once, for every window of the run.
    static const std::string videoError = [offscreen] {
        // This runs on the first call only, so that call's offscreen picks the video driver for
        // the whole run. A failure is kept as well, and later calls report it again.
        if (offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
            return std::string(SDL_GetError());
        }
        return std::string();
    }();
    if (!videoError.empty()) {
        error = "cannot open a display: " + videoError;
        return nullptr;
    }
    // SDL reads these attributes when the window and its context are created, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    // Owned from the start, so that on each early return below the destructor frees whatever has
    // been made so far.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->_window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(window->_window, MIN_WIDTH, MIN_HEIGHT);
    // An offscreen window draws into one buffer that showing leaves as it is.
    window->_keepsFrame = offscreen;
    if (!offscreen) {
        window->findCopySubBuffer();
    }
    return window;
}

void DesktopWindow::findCopySubBuffer()
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the structure, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // SDL has loaded the GLX library when the context is a GLX one; an EGL context leaves it unloaded or without a
    // current GLX context.
    void* glx = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (glx == nullptr) {
        return;
    }
    using CurrentContext = void* (*)();
    using Extensions = const char* (*)(void*, int);
    // A symbol that is not found comes back as null, which the test below turns into plain
    // swapping.
    auto currentContext = reinterpret_cast<CurrentContext>(dlsym(glx, "glXGetCurrentContext"));
    auto extensions = reinterpret_cast<Extensions>(dlsym(glx, "glXQueryExtensionsString"));
    auto copy = reinterpret_cast<decltype(_copySubBuffer)>(dlsym(glx, "glXCopySubBufferMESA"));
    Display* display = info.info.x11.display;
    // The library being loaded does not prove that it is in use: a current GLX context does. The
    // function's presence is no proof of support either, so the extension's name is looked up too.
    if (currentContext != nullptr && extensions != nullptr && copy != nullptr && currentContext() != nullptr) {
        const char* names = extensions(display, DefaultScreen(display));
        if (names != nullptr && std::strstr(names, "GLX_MESA_copy_sub_buffer") != nullptr) {
            _copySubBuffer = copy;
            _display = display;
            _drawable = info.info.x11.window;
            _keepsFrame = true;
        }
    }
    // Gives back only the reference dlopen() took. SDL still holds the library, so the stored
    // function stays valid.
    dlclose(glx);
}

// The context goes before the window it was made for. Either may be null when open() gave up
// halfway; the video system stays up for other windows.
DesktopWindow::~DesktopWindow()
{
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
}

// Counted in pixels, which on a high-density display can be more than the width the window was
// opened with.
int DesktopWindow::drawableWidth() const
{
    int width = 0;
    SDL_GL_GetDrawableSize(_window, &width, nullptr);
    return width;
}

int DesktopWindow::drawableHeight() const
{
    int height = 0;
    SDL_GL_GetDrawableSize(_window, nullptr, &height);
    return height;
}

void DesktopWindow::setIcon(const std::string& pngPath)
{
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    // An icon that cannot be loaded is no error; the window simply goes without it.
    if (icon == nullptr) {
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void DesktopWindow::setFullScreen(bool fullScreen)
{
    SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool DesktopWindow::fullScreen() const
{
    // This flag includes the bit of SDL_WINDOW_FULLSCREEN, so either kind of full screen counts.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool DesktopWindow::minimised() const
{
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void DesktopWindow::prepareFrame()
{
    if (_copySubBuffer == nullptr) {
        return;
    }
    const int width = drawableWidth();
    const int height = drawableHeight();
    if (width == _shownWidth && height == _shownHeight) {
        return;
    }
    // A width of 0 means no frame has been prepared yet, so there is nothing to show again. Going
    // from 800x600 to 1000x600 swaps once; later frames at 1000x600 return above.
    if (_shownWidth != 0) {
        SDL_GL_SwapWindow(_window);
    }
    _shownWidth = width;
    _shownHeight = height;
}

void DesktopWindow::present(const Renderer::Repainted& repainted)
{
    // A swap shows the whole buffer, so the list of areas plays no part here.
    if (_copySubBuffer == nullptr) {
        SDL_GL_SwapWindow(_window);
        return;
    }
    // Copied, the back buffer stays as drawn, and the next frame repaints only what changes.
    if (repainted.whole) {
        _copySubBuffer(_display, _drawable, 0, 0, drawableWidth(), drawableHeight());
        return;
    }
    // GLX measures y from the lower edge, so the areas must come that way up. With an empty list
    // nothing is copied and the window keeps its picture.
    for (const Renderer::PixelArea& area : repainted.areas) {
        _copySubBuffer(_display, _drawable, area.x, area.y, area.width, area.height);
    }
}

unsigned long DesktopWindow::x11Window() const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (_window == nullptr || SDL_GetWindowWMInfo(_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<unsigned long>(info.info.x11.window);
}

} // namespace pf

#include "GlContext.h"

#include <SDL.h>

namespace hd::test {

GlContext::GlContext(int width, int height)
{
    // The offscreen driver gives a real GLES context (software) with no display at all.
    // Video stays up for the whole run: the driver is loaded once, and its own allocations stay attributable.
    static const bool videoUp = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Holding the GL library keeps the driver loaded when the last window goes.
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    if (!videoUp) {
        _error = SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        _error = SDL_GetError();
        return;
    }
    _window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        _error = SDL_GetError();
        return;
    }
    _context = context;
    SDL_GL_MakeCurrent(window, context);
}

GlContext::~GlContext()
{
    if (_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    }
}

} // namespace hd::test

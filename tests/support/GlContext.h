#pragma once

#include <memory>
#include <string>

namespace hd::test {

/// A real OpenGL ES 2 context without a display, for tests that read back pixels: SDL's offscreen video driver,
/// a hidden window with a stencil buffer, and its context made current. One at a time.
class GlContext {
public:
    GlContext(int width = 64, int height = 64);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// False when no context could be made; error() then tells why.
    bool ok() const { return _context != nullptr; }
    const std::string& error() const { return _error; }

private:
    void* _window = nullptr;
    void* _context = nullptr;
    std::string _error;
};

} // namespace hd::test

#pragma once

#include <string_view>

namespace pf::gl {

/// One linked shader program with the attribute and uniform places the batch uses. Made while a context is current;
/// release() gives the program back, forget() drops it after the context was lost with it.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() = default;

    /// Compiles and links; throws with the driver's log when that fails.
    void build(std::string_view vertexSource, std::string_view fragmentSource);
    void release();
    void forget();
    void use() const;

    unsigned id() const { return _id; }
    int transform() const { return _transform; }
    int alphaTest() const { return _alphaTest; }
    int sampler() const { return _sampler; }
    int colorMatrix() const { return _colorMatrix; }
    int colorOffset() const { return _colorOffset; }

    static constexpr unsigned POSITION = 0;
    static constexpr unsigned TEXCOORD = 1;
    static constexpr unsigned COLOR = 2;

private:
    unsigned _id = 0;
    int _transform = -1;
    int _alphaTest = -1;
    int _sampler = -1;
    int _colorMatrix = -1;
    int _colorOffset = -1;
};

/// The sources of the three programs: plain colour, texture, texture through a colour matrix.
namespace shaders {
extern const char* const VERTEX;
extern const char* const PLAIN;
extern const char* const TEXTURED;
extern const char* const FILTERED;
} // namespace shaders

} // namespace pf::gl

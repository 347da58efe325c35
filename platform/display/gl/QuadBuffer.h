#pragma once

#include "platform/display/gl/RenderState.h"

#include <vector>

namespace pf::gl {

/// The quads waiting to be drawn in one call, and the buffers they are drawn from. Everything in one batch shares
/// program, texture, sampling, blend mode, colour matrix and alpha test; the renderer flushes when one changes.
class QuadBuffer {
public:
    static constexpr int MAX_QUADS = 8192;

    void create();
    void release();
    void forget();

    void add(const RenderVertex& v0, const RenderVertex& v1, const RenderVertex& v2, const RenderVertex& v3);
    int quadCount() const { return static_cast<int>(_vertices.size() / 4); }
    bool empty() const { return _vertices.empty(); }
    bool full() const { return quadCount() >= MAX_QUADS; }
    /// Uploads the waiting quads and draws them with the bound program; empties the buffer.
    void draw();

private:
    std::vector<RenderVertex> _vertices;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
};

} // namespace pf::gl

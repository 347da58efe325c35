/*
 * Collects quads as four vertices each and draws them all with one indexed call. The index buffer
 * is filled once in create and fits any batch, so a draw uploads only vertices. create needs a
 * current context and comes before draw; the program has to be in use by then.
 */
#include "platform/display/gl/QuadBuffer.h"

#include "platform/display/gl/Program.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

namespace pf::gl {

void QuadBuffer::create()
{
    std::vector<std::uint16_t> indices;
    indices.reserve(MAX_QUADS * 6);
    // 8192 quads have 32768 vertices, so the highest index, 32767, fits into 16 bits.
    for (int q = 0; q < MAX_QUADS; ++q) {
        auto base = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the edge between corners 1 and 2. The second quad gets 4, 5, 6, 5,
        // 7, 6.
        for (int offset : {0, 1, 2, 1, 3, 2}) {
            indices.push_back(static_cast<std::uint16_t>(base + offset));
        }
    }
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_vertexBuffer);
    _vertices.reserve(1024);
}

void QuadBuffer::release()
{
    if (_vertexBuffer != 0) {
        glDeleteBuffers(1, &_vertexBuffer);
    }
    if (_indexBuffer != 0) {
        glDeleteBuffers(1, &_indexBuffer);
    }
    // Zeroing the names makes a second release harmless.
    forget();
}

void QuadBuffer::forget()
{
    _vertexBuffer = 0;
    _indexBuffer = 0;
    _vertices.clear();
}

// The limit is not checked here: the caller asks full() first, since quads past MAX_QUADS have no
// indices.
void QuadBuffer::add(const RenderVertex& v0, const RenderVertex& v1, const RenderVertex& v2, const RenderVertex& v3)
{
    _vertices.push_back(v0);
    _vertices.push_back(v1);
    _vertices.push_back(v2);
    _vertices.push_back(v3);
}

void QuadBuffer::draw()
{
    if (_vertices.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The store is replaced whole, so the driver can hand out fresh memory instead of waiting for
    // the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(RenderVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(Program::POSITION);
    glEnableVertexAttribArray(Program::TEXCOORD);
    glEnableVertexAttribArray(Program::COLOR);
    // GL takes the attributes' offsets into the bound buffer as pointers.
    // NOLINTBEGIN(performance-no-int-to-ptr)
    glVertexAttribPointer(Program::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, x)));
    glVertexAttribPointer(Program::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, u)));
    // Normalized bytes reach the shader as 0 to 1, with 255 as 1.
    glVertexAttribPointer(Program::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, r)));
    // NOLINTEND(performance-no-int-to-ptr)
    glDrawElements(GL_TRIANGLES, quadCount() * 6, GL_UNSIGNED_SHORT, nullptr);
    _vertices.clear();
}

} // namespace pf::gl

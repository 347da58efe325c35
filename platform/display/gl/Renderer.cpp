/*
 * Turns the draws of the display tree into few GL calls. drawQuads transforms quads on the CPU and
 * gathers them while their batch key stays the same; flush draws them, and code that changes the
 * GL state they rely on flushes first. Transforms, clips and targets are stacks, with the screen
 * as the lowest target and drawIntoTexture laying a texture on top. A frame goes from beginFrame
 * to endFrame, while a pass begun by beginMeasure takes the same path but only records areas on
 * the screen. After a context loss, drawing and deleting do nothing until contextRestored.
 */
#include "platform/display/gl/Renderer.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Program.h"
#include "platform/display/gl/QuadBuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pf {

namespace {

Renderer* currentRenderer = nullptr;

enum ProgramKind { PLAIN = 0, TEXTURED = 1, FILTERED = 2 };

// A mask lets through every pixel that is not fully transparent.
constexpr float MASK_ALPHA_TEST = 1.0f / 255;

// Without rotation or skew a rectangle stays one that the scissor can take. The tolerance absorbs
// rounding in combined matrices.
bool isAxisAligned(const Matrix& m)
{
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
}

RenderVertex transformed(const RenderVertex& v, const gl::RenderState& state)
{
    RenderVertex out = v;
    Point p = state.matrix.transformPoint({v.x, v.y});
    out.x = static_cast<float>(p.x);
    out.y = static_cast<float>(p.y);
    // Colours are premultiplied, so fading scales all four channels: at an alpha of 0.5, 255
    // becomes 128.
    if (state.alpha < 1) {
        auto fade = [&](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * state.alpha)); };
        out.r = fade(v.r);
        out.g = fade(v.g);
        out.b = fade(v.b);
        out.a = fade(v.a);
    }
    return out;
}

} // namespace

Renderer::Renderer()
{
    if (currentRenderer != nullptr) {
        throw std::logic_error("only one renderer may exist at a time");
    }
    _plain = std::make_unique<gl::Program>();
    _textured = std::make_unique<gl::Program>();
    _filtered = std::make_unique<gl::Program>();
    // The buffer must exist before createResources, because uploading the white pixel calls flush,
    // which asks it whether quads wait.
    _quads = std::make_unique<gl::QuadBuffer>();
    createResources();
    // Set after the resources, so that a shader that fails to build and throws leaves no pointer
    // to a renderer that was never finished.
    currentRenderer = this;
    _states.push_back({});
    _targets.push_back({});
}

Renderer::~Renderer()
{
    // After a loss the GL names are gone with their context, so there is nothing to delete.
    if (!_lost) {
        Texture::deleteAllGraphics(*this);
        releaseResources();
    }
    Texture::forgetAllGraphics();
    currentRenderer = nullptr;
}

Renderer* Renderer::current()
{
    return currentRenderer;
}

void Renderer::createResources()
{
    _plain->build(gl::shaders::VERTEX, gl::shaders::PLAIN);
    _textured->build(gl::shaders::VERTEX, gl::shaders::TEXTURED);
    _filtered->build(gl::shaders::VERTEX, gl::shaders::FILTERED);
    _quads->create();
    // Plain quads under a colour matrix are drawn with this one white pixel as their texture.
    Bitmap white(1, 1);
    white.fill(0xffffffff);
    _white = uploadTexture(0, white);
}

void Renderer::releaseResources()
{
    _plain->release();
    _textured->release();
    _filtered->release();
    // This also drops the waiting quads, so the flush inside deleteTexture below does not draw
    // with programs that are already released.
    _quads->release();
    deleteTexture(_white);
    _white = 0;
}

void Renderer::setDrawableSize(int width, int height)
{
    // At least one pixel, because the size stands in for the stage's units when those are not
    // positive, and units are divided by.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != _drawableWidth || height != _drawableHeight) {
        // A window of another size holds none of the last frame's pixels.
        _wholeNeeded = true;
    }
    _drawableWidth = width;
    _drawableHeight = height;
}

void Renderer::beginFrame(double stageWidth, double stageHeight, std::uint32_t clearColor, const Rectangle* area)
{
    _drawCount = 0;
    _measuring = false;
    startScreenPass(stageWidth, stageHeight);
    Target& screen = _targets.front();
    // Without an area, or when a part cannot be repainted, the whole screen is drawn.
    if (area != nullptr && canRepaintPart()) {
        // The whole pixels that the area touches; every draw of the frame stays inside them.
        const double sx = screen.pixelWidth / screen.unitWidth;
        const double sy = screen.pixelHeight / screen.unitHeight;
        // Left and top round down, right and bottom up. At 1.5 pixels per unit an area from 3 to 7
        // covers 4.5 to 10.5, so pixels 4 to 11 are taken. The lower clamp on right keeps the
        // width from going negative.
        const int left = std::clamp(static_cast<int>(std::floor(area->x * sx)), 0, screen.pixelWidth);
        const int right = std::clamp(static_cast<int>(std::ceil(area->right() * sx)), left, screen.pixelWidth);
        const int top = std::clamp(static_cast<int>(std::floor(area->y * sy)), 0, screen.pixelHeight);
        const int bottom = std::clamp(static_cast<int>(std::ceil(area->bottom() * sy)), top, screen.pixelHeight);
        // Back in units, as scissors and the repaint area are kept; applyScissor rounds these
        // edges to the same pixels again.
        const Rectangle snapped{left / sx, top / sy, (right - left) / sx, (bottom - top) / sy};
        screen.scissors.push_back(snapped);
        _repaintArea = snapped;
        if (!_repainted.whole && right > left && bottom > top) {
            // Noted with rows counted from the bottom, as GL does: on a height of 600, a bottom
            // edge at 200 gives 400. An empty area is not noted, nor is one that a whole repaint
            // already covers.
            _repainted.areas.push_back({left, screen.pixelHeight - bottom, right - left, bottom - top});
        }
    } else {
        // A whole repaint covers the parts noted earlier, so they are dropped.
        _repainted.whole = true;
        _repainted.areas.clear();
        _wholeNeeded = false;
    }
    // Comes before the clear because glClear obeys the scissor: in a partial repaint only the area
    // is wiped.
    applyTarget();
    // The colour is read as 0xRRGGBB and the screen made opaque: 0xff8000 gives 1, about 0.5, and
    // 0.
    glClearColor(((clearColor >> 16) & 0xff) / 255.0f, ((clearColor >> 8) & 0xff) / 255.0f,
                 (clearColor & 0xff) / 255.0f, 1.0f);
    glClearStencil(0);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// No GL state is touched here. Draws into textures during the pass are still carried out, since
// only the screen target is measured.
void Renderer::beginMeasure(double stageWidth, double stageHeight)
{
    _measuring = true;
    startScreenPass(stageWidth, stageHeight);
}

// Both kinds of pass begin with one fresh state and one target, so pushes left over from an
// earlier pass do not carry on.
void Renderer::startScreenPass(double stageWidth, double stageHeight)
{
    _repaintArea.reset();
    _states.assign(1, {});
    _clips.clear();
    _paintedAreas.clear();
    Target screen;
    screen.pixelWidth = _drawableWidth;
    screen.pixelHeight = _drawableHeight;
    // Without a stage size one unit is one pixel.
    screen.unitWidth = stageWidth > 0 ? stageWidth : _drawableWidth;
    screen.unitHeight = stageHeight > 0 ? stageHeight : _drawableHeight;
    _targets.assign(1, screen);
}

void Renderer::endFrame(bool last)
{
    if (_measuring) {
        _measuring = false;
        return;
    }
    flush();
    if (!last) {
        return;
    }
    // The frame is handed to the graphics now: a window whose swap does nothing (offscreen, hidden) would otherwise
    // let the driver pile up the work and memory of many frames.
    glFlush();
}

Renderer::Repainted Renderer::takeRepainted()
{
    Repainted out = std::move(_repainted);
    // Moving does not clear a plain flag, so the record is set anew; otherwise the next frames
    // would still count as whole.
    _repainted = {};
    return out;
}

void Renderer::beginPaintedArea()
{
    _paintedAreas.emplace_back();
}

// An inner area is added to the one around it, so a parent's area covers its children. Ending
// without a beginning gives an empty area.
Rectangle Renderer::endPaintedArea()
{
    if (_paintedAreas.empty()) {
        return {};
    }
    Rectangle area = _paintedAreas.back();
    _paintedAreas.pop_back();
    if (!_paintedAreas.empty()) {
        _paintedAreas.back() = _paintedAreas.back().united(area);
    }
    return area;
}

Bitmap Renderer::readScreen()
{
    Bitmap pixels(_drawableWidth, _drawableHeight);
    if (_lost) {
        return pixels;
    }
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _drawableWidth, _drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom.
    const std::size_t row = static_cast<std::size_t>(_drawableWidth) * 4;
    std::vector<std::uint8_t> swap(row);
    // Rows are swapped from the outside in: with five rows, 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < _drawableHeight / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(_drawableHeight - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    // The screen's framebuffer was bound for reading, so the target in use is bound again.
    applyTarget();
    return pixels;
}

void Renderer::finish()
{
    glFinish();
}

// Sets the GL state that belongs to a target: framebuffer, viewport, scissor and stencil test.
// Code that binds another framebuffer for a while ends with this call, or later draws would land
// in the wrong place.
void Renderer::applyTarget()
{
    const Target& t = target();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.pixelWidth, t.pixelHeight);
    applyScissor();
    if (t.stencilLevel > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, t.stencilLevel, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void Renderer::applyScissor()
{
    const Target& t = target();
    if (t.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rectangle& r = t.scissors.back();
    double sx = t.pixelWidth / t.unitWidth;
    double sy = t.pixelHeight / t.unitHeight;
    int left = static_cast<int>(std::lround(r.x * sx));
    // Each edge is rounded by itself, not the width, so rectangles that share an edge in units
    // share it in pixels too.
    int right = static_cast<int>(std::lround(r.right() * sx));
    int top = static_cast<int>(std::lround(r.y * sy));
    int bottom = static_cast<int>(std::lround(r.bottom() * sy));
    // A texture target keeps its first row at GL's row 0, so top is used as it is. The screen
    // counts from the bottom: with a height of 600, a bottom edge at 200 gives 400.
    int glY = t.flipped ? top : t.pixelHeight - bottom;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, glY, std::max(0, right - left), std::max(0, bottom - top));
}

// The source factor is one in each mode, because colours come already multiplied by their alpha.
// Modes without a case of their own blend as Normal.
void Renderer::applyBlend(BlendMode mode)
{
    glEnable(GL_BLEND);
    switch (mode) {
    case BlendMode::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    case BlendMode::None:
        glBlendFunc(GL_ONE, GL_ZERO);
        break;
    default:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

void Renderer::pushState(const Matrix& matrix, double alpha, BlendMode blendMode, const ColorMatrixFilter* filter)
{
    // A reference into the stack, so it must not be used after the push_back below, which may move
    // the states.
    const gl::RenderState& parent = _states.back();
    gl::RenderState next;
    next.matrix = matrix.concatenated(parent.matrix);
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25.
    next.alpha = parent.alpha * alpha;
    next.blendMode = blendMode == BlendMode::Auto ? parent.blendMode : blendMode;
    next.filtered = parent.filtered;
    next.colorMatrix = parent.colorMatrix;
    // An identity filter is passed over, so it neither calls for the filter program nor splits a
    // batch.
    if (filter != nullptr && !filter->isIdentity()) {
        next.colorMatrix =
            parent.filtered ? ColorMatrixFilter::concatenated(filter->values(), parent.colorMatrix) : filter->values();
        next.filtered = true;
    }
    _states.push_back(next);
}

void Renderer::popState()
{
    // The lowest state stays even with too many pops, because drawQuads reads the last one without
    // asking.
    if (_states.size() > 1) {
        _states.pop_back();
    }
}

// Takes four vertices for each quad. It builds the batch key from the state and the texture,
// flushes if the key changes, then transforms each quad, records its box where asked and queues
// it. Because the transform is applied here and is not part of the key, objects in different
// places can share one draw call.
void Renderer::drawQuads(const RenderVertex* vertices, int quadCount, Texture* texture, TextureSmoothing smoothing)
{
    if (_lost || quadCount <= 0) {
        return;
    }
    const bool onScreen = _targets.size() == 1;
    const bool measuring = _measuring && onScreen;
    const gl::RenderState& s = _states.back();
    float vScale = 1;
    BatchKey key;
    key.blendMode = s.blendMode;
    key.filtered = s.filtered;
    if (s.filtered) {
        key.colorMatrix = s.colorMatrix;
    }
    key.alphaTest = _alphaTest;
    if (texture != nullptr) {
        if (texture->restoredLater() && !measuring) {
            ++_laterRestoredDraws;
        }
        if (!texture->prepare(*this)) {
            return;
        }
        // A picture with no pixels to show (an empty part of a layout) leaves what is behind it as it was; drawing it
        // would only cost a draw call and split the batch around it. Copying and colour offsets do change pixels.
        if (texture->blank() && s.blendMode != BlendMode::None && !s.filtered) {
            return;
        }
        // Only real draws on the screen count as shown, not mask shapes, measuring or drawing into
        // textures.
        if (onScreen && !measuring && _stencilShapes == 0) {
            texture->noteShown();
        }
        key.texture = texture->glName();
        if (const auto& page = texture->pagePlace().page) {
            vScale = page->vScale();
        }
        key.sampling = smoothing == TextureSmoothing::None ? GL_NEAREST : GL_LINEAR;
        key.program = s.filtered ? FILTERED : TEXTURED;
    } else if (s.filtered) {
        // A white texel times the vertex colour is the vertex colour, so the filter program needs
        // no variant without a texture.
        key.texture = _white;
        key.sampling = GL_NEAREST;
        key.program = FILTERED;
    } else {
        key.program = PLAIN;
    }
    const bool records = recordsPaint() && !_paintedAreas.empty();
    const bool bounded = onScreen && (records || measuring || _repaintArea);
    // flush reads _key, so the waiting quads are drawn before the new key replaces it. Measuring
    // queues nothing and leaves the key alone.
    if (!measuring && (!(key == _key) || _quads->full())) {
        flush();
        _key = key;
    }
    for (int q = 0; q < quadCount; ++q) {
        const RenderVertex* v = vertices + q * 4;
        RenderVertex corners[4] = {transformed(v[0], s), transformed(v[1], s), transformed(v[2], s),
                                   transformed(v[3], s)};
        for (RenderVertex& corner : corners) {
            corner.v *= vScale;
        }
        if (bounded) {
            // The box around all four corners is needed because a turned quad has its extremes at
            // any of them.
            float left = corners[0].x;
            float right = left;
            float top = corners[0].y;
            float bottom = top;
            for (const RenderVertex& corner : corners) {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                top = std::min(top, corner.y);
                bottom = std::max(bottom, corner.y);
            }
            const Rectangle box{left, top, static_cast<double>(right) - left, static_cast<double>(bottom) - top};
            // Recording comes before the skip below, so a painted area also covers quads that this
            // frame does not redraw. It is cut to the clip rectangles but not to the repainted
            // part.
            if (records) {
                const Target& t = target();
                _paintedAreas.back() =
                    _paintedAreas.back().united(t.clips.empty() ? box : t.clips.back().intersection(box));
            }
            // A quad wholly outside the part that the frame repaints changes none of its pixels.
            if (measuring || (_repaintArea && !_repaintArea->intersects(box.inflated(1, 1)))) {
                continue;
            }
        }
        // Asked for each quad, since one call can bring more than there is room for; the rest goes
        // on under the same key.
        if (_quads->full()) {
            flush();
        }
        _quads->add(corners[0], corners[1], corners[2], corners[3]);
    }
}

// Draws the waiting quads with the program, uniforms, texture and blend mode in _key, on the
// current target. Both must therefore still be those the quads were queued under.
void Renderer::flush()
{
    if (_quads->empty()) {
        return;
    }
    const Target& t = target();
    gl::Program& program = _key.program == PLAIN ? *_plain : _key.program == TEXTURED ? *_textured : *_filtered;
    program.use();
    // Units map to GL's range of -1 to 1: at a width of 800 the scale is 0.0025, so 0 goes to -1
    // and 800 to 1. On the screen y is turned over, so 0 is the top; in a texture 0 goes to the
    // first row, as in uploaded bitmaps.
    float sx = static_cast<float>(2.0 / t.unitWidth);
    float sy = static_cast<float>(2.0 / t.unitHeight);
    if (t.flipped) {
        glUniform4f(program.transform(), sx, sy, -1.0f, -1.0f);
    } else {
        glUniform4f(program.transform(), sx, -sy, -1.0f, 1.0f);
    }
    glUniform1f(program.alphaTest(), _key.alphaTest);
    if (_key.program != PLAIN) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _key.texture);
        glUniform1i(program.sampler(), 0);
        // Filters belong to the texture object, so they are set only when they differ from the
        // last ones. A name not seen before starts at 0, which equals neither filter.
        int& applied = _sampling[_key.texture];
        if (applied != _key.sampling) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _key.sampling);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _key.sampling);
            applied = _key.sampling;
        }
    }
    if (_key.program == FILTERED) {
        const auto& m = _key.colorMatrix;
        // Column-major: element (row, col) at col * 4 + row.
        float matrix[16];
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                // The values are four rows of five, the fifth being the offset. Row 1, column 2 is
                // m[7] and goes to matrix[9].
                matrix[col * 4 + row] = m[row * 5 + col];
            }
        }
        glUniformMatrix4fv(program.colorMatrix(), 1, GL_FALSE, matrix);
        glUniform4f(program.colorOffset(), m[4], m[9], m[14], m[19]);
    }
    applyBlend(_key.blendMode);
    _quads->draw();
    ++_drawCount;
}

void Renderer::pushClipRect(const Rectangle& local)
{
    // Waiting quads belong to the clip before this one, so they are drawn first.
    flush();
    const Matrix& m = _states.back().matrix;
    Target& t = target();
    if (isAxisAligned(m)) {
        const Rectangle r = m.transformRect(local);
        // Two stacks are kept because scissors may begin with the part of the screen being
        // repainted, while clips holds clip rectangles only and limits the recorded areas.
        t.clips.push_back(t.clips.empty() ? r : t.clips.back().intersection(r));
        t.scissors.push_back(t.scissors.empty() ? r : t.scissors.back().intersection(r));
        _clips.push_back({ClipKind::Scissor, local});
        applyScissor();
        return;
    }
    // The scissor cannot turn, so a rotated or skewed rectangle is drawn into the stencil like a
    // mask.
    changeStencil(true, [&] { drawRectangle(local); });
    _clips.push_back({ClipKind::Stencil, local});
}

void Renderer::popClipRect()
{
    if (_clips.empty()) {
        return;
    }
    flush();
    Clip clip = _clips.back();
    _clips.pop_back();
    if (clip.kind == ClipKind::Scissor) {
        target().scissors.pop_back();
        target().clips.pop_back();
        applyScissor();
        return;
    }
    // The rectangle is drawn again under the current state, so the matrix must be the one it was
    // pushed with; otherwise other pixels are counted down.
    changeStencil(false, [&] { drawRectangle(clip.rectangle); });
}

// Corners run top left, top right, bottom left, bottom right, the order the index buffer expects.
void Renderer::drawRectangle(const Rectangle& local)
{
    RenderVertex v[4];
    v[0].x = v[2].x = static_cast<float>(local.x);
    v[1].x = v[3].x = static_cast<float>(local.right());
    v[0].y = v[1].y = static_cast<float>(local.y);
    v[2].y = v[3].y = static_cast<float>(local.bottom());
    drawQuads(v, 1, nullptr);
}

void Renderer::changeStencil(bool increment, const std::function<void()>& drawShape)
{
    // Each mask level adds one where its shape has pixels; drawing passes where the stencil equals the depth of
    // masks, that is inside all of them. Taking a mask off draws its shape again, counting back down.
    Target& t = target();
    if (_measuring && _targets.size() == 1) {
        // Nothing is drawn, so the stencil holds nothing; only the depth of masks is kept.
        t.stencilLevel = std::max(0, t.stencilLevel + (increment ? 1 : -1));
        return;
    }
    // Quads that wait were queued under the old mask depth and still have to be drawn with colour.
    flush();
    ++_stencilShapes;
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Only pixels at the present depth are counted. With one mask on, a second raises 1 to 2 just
    // where both have pixels. Where quads of a shape overlap, the first moves the pixel off this
    // depth, so it is counted once.
    glStencilFunc(GL_EQUAL, t.stencilLevel, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, increment ? GL_INCR : GL_DECR);
    float alphaTest = _alphaTest;
    // The alpha test is part of the batch key, and discarded pixels leave the stencil alone, so
    // transparent parts of a picture do not count as mask.
    _alphaTest = MASK_ALPHA_TEST;
    drawShape();
    // The shape must be drawn while colour is off and the counting operation is set.
    flush();
    --_stencilShapes;
    _alphaTest = alphaTest;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    t.stencilLevel += increment ? 1 : -1;
    if (t.stencilLevel > 0) {
        glStencilFunc(GL_EQUAL, t.stencilLevel, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        t.stencilLevel = 0;
        glDisable(GL_STENCIL_TEST);
    }
}

void Renderer::drawMaskShape(DisplayObject& mask, DisplayObject& masked)
{
    // A mask in the tree is placed by its way to the masked object. One without a parent counts as
    // lying in the masked object's own coordinates.
    Matrix m = mask.parent() != nullptr ? mask.getTransformationMatrix(&masked) : mask.transformationMatrix();
    pushState(m, 1, BlendMode::Normal, nullptr);
    mask.render(*this);
    popState();
}

void Renderer::pushMask(DisplayObject& mask, DisplayObject& masked)
{
    changeStencil(true, [&] { drawMaskShape(mask, masked); });
}

// The mask must have the same shape and place as when it was pushed, since the same pixels have to
// be counted down.
void Renderer::popMask(DisplayObject& mask, DisplayObject& masked)
{
    changeStencil(false, [&] { drawMaskShape(mask, masked); });
}

// A name of 0 makes a new texture; any other name keeps its texture and gets new storage. The name
// in use is returned.
unsigned Renderer::uploadTexture(unsigned name, const Bitmap& bitmap)
{
    flush();
    if (name == 0) {
        glGenTextures(1, &name);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL ES 2 samples a texture whose sides are not powers of two only with clamped edges and
    // without mipmaps, and the default minifying filter wants mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width(), bitmap.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.empty() ? nullptr : bitmap.data());
    _sampling[name] = GL_LINEAR;
    return name;
}

unsigned Renderer::createTexture(int width, int height)
{
    flush();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A null pointer reserves storage without filling it, so the pixels are undefined until
    // something is copied or drawn there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _sampling[name] = GL_LINEAR;
    return name;
}

// The result is a new name unless nothing had to be done, and the old one is deleted, so the
// caller must store what is returned.
unsigned Renderer::resizeTexture(unsigned name, int width, int oldHeight, int newHeight)
{
    if (name == 0 || _lost || oldHeight == newHeight) {
        return name;
    }
    // Quads waiting to be drawn may show what is on it.
    flush();
    // One copy into a new texture: keeping the name would take two, through a texture of the rows kept.
    const unsigned resized = createTexture(width, newHeight);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    // Copies from the framebuffer, which shows the old texture, into the bound texture, which
    // createTexture left as the new one. From 256 rows to 512 or back, 256 are copied; added rows
    // stay undefined.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, std::min(oldHeight, newHeight));
    glDeleteFramebuffers(1, &framebuffer);
    deleteTexture(name);
    applyTarget();
    return resized;
}

void Renderer::uploadSubTexture(unsigned name, int x, int y, const Bitmap& bitmap)
{
    if (name == 0 || bitmap.empty()) {
        return;
    }
    // Quads waiting to be drawn may show what these pixels replace.
    flush();
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width(), bitmap.height(), GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data());
}

void Renderer::deleteTexture(unsigned name)
{
    if (name == 0 || _lost) {
        return;
    }
    flush();
    if (_key.texture == name) {
        _key = {};
    }
    // GL may give the name out again. An entry left behind would make flush believe that the new
    // texture already has its filter.
    _sampling.erase(name);
    glDeleteTextures(1, &name);
}

// Makes the texture the current target while draw runs, then brings back the target, states and
// clips from before. Calls can nest, because each keeps what it replaced in its own locals.
void Renderer::drawIntoTexture(Texture& texture, const Matrix& matrix, const std::function<void()>& draw, bool clear)
{
    if (_lost || texture.disposed()) {
        return;
    }
    Texture& root = *texture.root();
    if (root.pagePlace().page) {
        // Drawn into, the picture needs a framebuffer of its own size, starting from its pixels unless it is cleared.
        if (!clear) {
            root.prepare(*this);
        }
        root.moveOffPage(*this, clear ? Bitmap() : readTexture(root));
    }
    root.setDrawnInto();
    if (root.glName() == 0) {
        const int width = std::max(1, root.pixelWidth());
        const int height = std::max(1, root.pixelHeight());
        // A texture that is cleared first needs no pixels of its own: making a screen-sized picture of zeros and
        // copying it over costs the frame that freezes a screen more than drawing it.
        root.setGlName(clear ? createTexture(width, height) : uploadTexture(0, Bitmap(width, height)));
    }
    // The waiting quads belong to the target below and take their scale from it, so they are drawn
    // before another is pushed.
    flush();
    Target t;
    t.pixelWidth = std::max(1, root.pixelWidth());
    t.pixelHeight = std::max(1, root.pixelHeight());
    // A texture 200 pixels wide at a scale of 2 is 100 units wide.
    t.unitWidth = t.pixelWidth / root.scale();
    t.unitHeight = t.pixelHeight / root.scale();
    t.flipped = true;
    GLuint framebuffer = 0;
    GLuint stencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, root.glName(), 0);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    // The target has its own stencil, so masks and turned clips inside the texture count from 0,
    // whatever masks surround this call.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, t.pixelWidth, t.pixelHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    t.framebuffer = framebuffer;
    _targets.push_back(t);
    // The new target has no scissor, so this turns the test off and the clears below reach the
    // whole texture.
    applyTarget();
    glStencilMask(0xff);
    glClearStencil(0);
    if (clear) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    // The drawing starts from the given matrix alone and does not inherit alpha, filter or clips
    // from the place it is called at.
    std::vector<gl::RenderState> savedStates = std::move(_states);
    std::vector<Clip> savedClips = std::move(_clips);
    _states.assign(1, {});
    _states.back().matrix = matrix;
    _clips.clear();
    draw();
    // The last quads must be drawn while this target is still current.
    flush();
    _states = std::move(savedStates);
    _clips = std::move(savedClips);
    _targets.pop_back();
    glDeleteRenderbuffers(1, &stencil);
    glDeleteFramebuffers(1, &framebuffer);
    applyTarget();
}

Ref<Texture> Renderer::drawToTexture(DisplayObject& object, double scale, Point* origin)
{
    Rectangle bounds = object.getBounds(&object);
    Ref<Texture> texture = Texture::empty(bounds.width, bounds.height, scale);
    if (origin != nullptr) {
        *origin = bounds.topLeft();
    }
    // The top left corner of the bounds moves to 0, 0: bounds starting at -10, 5 are shifted by
    // 10, -5. origin gives the caller that corner.
    drawIntoTexture(*texture, Matrix::translation(-bounds.x, -bounds.y), [&] { object.render(*this); });
    return texture;
}

Bitmap Renderer::readTexture(Texture& texture)
{
    Texture& root = *texture.root();
    Bitmap pixels(root.pixelWidth(), root.pixelHeight());
    if (_lost || root.glName() == 0 || pixels.empty()) {
        return pixels;
    }
    flush();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, root.glName(), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const TexturePage::Place& place = root.pagePlace();
    // A picture on a shared page is read from its own place there. Rows need no turning, as
    // textures hold their first row first.
    glReadPixels(place.x, place.y, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteFramebuffers(1, &framebuffer);
    applyTarget();
    return pixels;
}

void Renderer::keepDrawings()
{
    if (!_lost) {
        Texture::keepAllDrawings(*this);
    }
}

void Renderer::contextLost()
{
    // Set first, so that any deleteTexture from here on does nothing: the names died with the
    // context.
    _lost = true;
    _plain->forget();
    _textured->forget();
    _filtered->forget();
    _quads->forget();
    _white = 0;
    _key = {};
    // A new context can hand out the same names, whose filters would then wrongly count as set.
    _sampling.clear();
    Texture::forgetAllGraphics();
}

void Renderer::contextRestored()
{
    // Cleared first, because drawing and reading back are refused while it is set. The programs
    // and the white pixel follow before the textures are restored, so the renderer can draw by
    // then.
    _lost = false;
    _wholeNeeded = true;
    createResources();
    Texture::restoreAll(*this);
    Stage::invalidateAll();
}

// The context is still alive here, so the objects are truly deleted before the normal loss path
// forgets them. Drawing works again only after contextRestored.
void Renderer::simulateContextLoss()
{
    flush();
    Texture::deleteAllGraphics(*this);
    releaseResources();
    contextLost();
}

} // namespace pf

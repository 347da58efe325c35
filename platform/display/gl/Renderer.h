#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/RenderState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pf {

class Bitmap;
class ColorMatrixFilter;
class DisplayObject;
class Texture;

namespace gl {
class Program;
class QuadBuffer;
} // namespace gl

/// Draws the scene with OpenGL ES 2 into the current context, which its caller made. Colours are premultiplied.
///
/// Quads go into one batch until the texture, blend mode, sampling, colour matrix, clip or mask changes; each batch
/// is one draw call; pictures on one texture page share their texture. Axis-aligned clip rectangles use the scissor,
/// turned ones and masks the stencil buffer.
/// There is one renderer at a time, reachable by current(), so that textures can upload themselves.
///
/// A frame into the window is drawn whole, or, where the window keeps its pixels from one frame to the next, only
/// inside a rectangle of it (the scissor holds every draw inside it, so the pixels there come out as a whole frame
/// would make them). While a frame of the stage is drawn, each object's painted area is learnt from the quads it
/// draws; a measuring pass learns it without drawing.
///
/// When the context is lost, contextLost() forgets every graphics object; contextRestored() makes them again and
/// runs each live texture's restore action.
class Renderer {
public:
    /// Needs a current GLES 2 context.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();

    /// The size of the window's drawable in pixels; frames fill it.
    void setDrawableSize(int width, int height);
    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }

    /// Starts a frame into the window, showing stage units 0..stageWidth x 0..stageHeight; clears with the colour
    /// 0xRRGGBB. With an area (in stage units), only the whole pixels that it touches are cleared and drawn again;
    /// the rest of the window keeps what the last frames drew there.
    void beginFrame(double stageWidth, double stageHeight, std::uint32_t clearColor, const Rectangle* area = nullptr);
    /// Ends the frame, or, with more parts of it to come, only one part.
    void endFrame(bool last = true);

    /// A rectangle of the window's pixels, counted from its bottom-left corner as GL does.
    struct PixelArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /// What the frames since the last call changed in the window: the whole of it, or these rectangles.
    struct Repainted {
        bool whole = false;
        std::vector<PixelArea> areas;
    };
    Repainted takeRepainted();

    /// Set when the window keeps its pixels between frames (presenting leaves the drawn buffer as it was), so that
    /// a frame may repaint only a part of it. Off by default, and every frame is then drawn whole.
    void setKeepsFrame(bool keeps) { _keepsFrame = keeps; }
    /// A frame may repaint a part of the window: it keeps its pixels, and they are those of the last frame (none was
    /// lost, the size stayed, a frame was drawn whole since the renderer began).
    bool canRepaintPart() const { return _keepsFrame && !_lost && !_wholeNeeded; }

    /// A pass over the stage that draws nothing into the window and only learns where each object paints.
    void beginMeasure(double stageWidth, double stageHeight);
    /// While frame is not 0, what the objects draw into the window is counted as their painted area, tagged with
    /// that frame (the stage's count of frames).
    void setPaintFrame(std::uint64_t frame) { _paintFrame = frame; }
    std::uint64_t paintFrame() const { return _paintFrame; }
    /// Whether the quads drawn now count as painted on the window.
    bool recordsPaint() const { return _paintFrame != 0 && _targets.size() == 1 && _stencilShapes == 0; }
    /// Around an object's drawing: the area (stage units) that the quads drawn between the two calls cover.
    void beginPaintedArea();
    Rectangle endPaintedArea();
    /// The pixels of the window as drawn so far, top row first.
    Bitmap readScreen();
    /// Waits until the graphics have carried out everything asked of them.
    void finish();
    /// Draw calls since the last beginFrame.
    int drawCount() const { return _drawCount; }

    void pushState(const Matrix& matrix, double alpha, BlendMode blendMode, const ColorMatrixFilter* filter);
    void popState();
    const gl::RenderState& state() const { return _states.back(); }

    /// Limits drawing to a rectangle in the current object's coordinates.
    void pushClipRect(const Rectangle& local);
    void popClipRect();
    /// Limits drawing to the pixels of mask, placed relative to masked (which is the current object).
    void pushMask(DisplayObject& mask, DisplayObject& masked);
    void popMask(DisplayObject& mask, DisplayObject& masked);

    /// Draws quads given in the current object's coordinates, four vertices each (top-left, top-right, bottom-left,
    /// bottom-right). A null texture draws plain colour; a disposed one draws nothing.
    void drawQuads(const RenderVertex* vertices, int quadCount, Texture* texture,
                   TextureSmoothing smoothing = TextureSmoothing::Bilinear);

    /// Draws with `draw` into target, whose design units map onto its pixels; the current object's matrix becomes
    /// `matrix`. The target keeps what was there before unless clear is set. The result lies on the graphics side
    /// only, until the target keeps it (Texture::keepDrawing, keepDrawings).
    void drawIntoTexture(Texture& target, const Matrix& matrix, const std::function<void()>& draw, bool clear = true);
    /// A new texture holding the object's content at `scale` pixels per unit, from its bounds in its own
    /// coordinates; `origin` receives where the texture's top-left corner lies in those coordinates.
    Ref<Texture> drawToTexture(DisplayObject& object, double scale, Point* origin = nullptr);
    /// The pixels of a texture drawn into, top row first.
    Bitmap readTexture(Texture& texture);

    /// Graphics side of textures.
    unsigned uploadTexture(unsigned name, const Bitmap& bitmap);
    /// A new graphics texture of that size whose pixels are not yet given.
    unsigned createTexture(int width, int height);
    /// A texture of that width and the new height holding the pixels of the rows that both heights hold, in place of
    /// the one named, which is deleted; gives its name.
    unsigned resizeTexture(unsigned name, int width, int oldHeight, int newHeight);
    /// Replaces the pixels of a part of a texture, from its pixel (x, y).
    void uploadSubTexture(unsigned name, int x, int y, const Bitmap& bitmap);
    void deleteTexture(unsigned name);

    /// Copies every picture drawn into and not yet kept from the graphics side, so that a loss that may come (the
    /// game going to the background) or the next renderer gives them back.
    void keepDrawings();
    /// Draws of pictures that come back only some time after a lost context (Texture::restoredLater), ever.
    long laterRestoredDraws() const { return _laterRestoredDraws; }

    void contextLost();
    void contextRestored();
    /// For tests: really deletes every graphics object, as a lost context would, then calls contextLost().
    void simulateContextLoss();
    bool isContextLost() const { return _lost; }

private:
    struct BatchKey {
        int program = 0;
        unsigned texture = 0;
        int sampling = 0;
        BlendMode blendMode = BlendMode::Normal;
        bool filtered = false;
        ColorMatrixFilter::Values colorMatrix{};
        float alphaTest = 0;
        bool operator==(const BatchKey&) const = default;
    };
    struct Target {
        unsigned framebuffer = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        double unitWidth = 1;
        double unitHeight = 1;
        bool flipped = false; // a texture: the picture's top row is the first row in memory
        std::vector<Rectangle> scissors;
        /// The clips alone, without the part of the window that the frame repaints.
        std::vector<Rectangle> clips;
        int stencilLevel = 0;
    };
    enum class ClipKind { Scissor, Stencil };
    struct Clip {
        ClipKind kind = ClipKind::Scissor;
        Rectangle rectangle;
    };

    void createResources();
    void releaseResources();
    void flush();
    /// Forgets the last frame's states, clips and painted areas, and aims at the window, measured in stage units.
    void startScreenPass(double stageWidth, double stageHeight);
    void applyTarget();
    void applyScissor();
    void applyBlend(BlendMode mode);
    void changeStencil(bool increment, const std::function<void()>& drawShape);
    void drawMaskShape(DisplayObject& mask, DisplayObject& masked);
    void drawRectangle(const Rectangle& local);
    Target& target() { return _targets.back(); }

    std::unique_ptr<gl::Program> _plain;
    std::unique_ptr<gl::Program> _textured;
    std::unique_ptr<gl::Program> _filtered;
    std::unique_ptr<gl::QuadBuffer> _quads;
    unsigned _white = 0;
    BatchKey _key;
    /// The sampling last given to each graphics texture, by name.
    std::unordered_map<unsigned, int> _sampling;
    std::vector<gl::RenderState> _states;
    std::vector<Target> _targets;
    std::vector<Clip> _clips;
    float _alphaTest = 0;
    int _drawableWidth = 1;
    int _drawableHeight = 1;
    int _drawCount = 0;
    long _laterRestoredDraws = 0;
    bool _lost = false;
    bool _keepsFrame = false;
    bool _wholeNeeded = true;
    bool _measuring = false;
    /// Set while the frame repaints only a part of the window: quads wholly outside it are not drawn.
    std::optional<Rectangle> _repaintArea;
    Repainted _repainted;
    std::uint64_t _paintFrame = 0;
    int _stencilShapes = 0;
    std::vector<Rectangle> _paintedAreas;
};

} // namespace pf

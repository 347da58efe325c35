#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/display/TexturePage.h"

#include <functional>
#include <memory>
#include <optional>

namespace pf {

class Bitmap;
class Renderer;

/// How a texture is sampled between its pixels.
enum class TextureSmoothing { None, Bilinear };

/// A picture the renderer can draw: a root texture holding pixels, or a region of one (from an atlas) with an
/// optional frame that restores the transparent border trimmed away.
///
/// Sizes are in design units: texture pixels divided by the scale factor. A texture works without any renderer:
/// it then knows its size only. It keeps its pixels, with or without a renderer, just when nothing else could bring
/// them back (it has no restore action). After the drawing context was lost the renderer runs each root's restore
/// action, which uploads the same picture again with uploadBitmap, or uploads the kept pixels. What is drawn into a
/// texture lies on the graphics side only, until keepDrawing copies it (the renderer does so for every such texture
/// when the game is suspended and when it hands over to another); a loss that comes first takes it, and whoever drew it
/// draws it again. A disposed texture stays safe to draw and draws nothing.
///
/// A root made from a small bitmap keeps its pixels on a shared texture page, so that neighbouring pictures draw in
/// one call; its coordinates, sizes and pixels are those it would have alone. Drawing into it moves it off the page.
/// Made between frames, it keeps its pixels until the next frame, or until it is drawn, uploads them.
class Texture : public Object {
public:
    /// A root texture of the bitmap; scale is texture pixels per design unit.
    static Ref<Texture> fromBitmap(const Bitmap& bitmap, double scale = 1,
                                   TextureSmoothing smoothing = TextureSmoothing::Bilinear);
    /// A root texture of the given design size with no pixels yet: for drawing into, or sizes without a renderer.
    static Ref<Texture> empty(double width, double height, double scale = 1);
    /// A region of another texture, in that texture's design units. frame, when given, is the untrimmed picture:
    /// its x and y are the negative offsets of the region inside it. A rotated region lies turned a quarter
    /// clockwise in the parent.
    static Ref<Texture> fromTexture(const Ref<Texture>& parent, const Rectangle& region,
                                    std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

    Texture() = default;
    ~Texture() override;

    /// The size as drawn: the frame's when there is one.
    double width() const;
    double height() const;
    /// The region's size in texture pixels.
    double nativeWidth() const;
    double nativeHeight() const;
    double scale() const { return root()->_scale; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    /// The region in the root texture's design units, as it lies there.
    const Rectangle& region() const { return _region; }
    bool rotated() const { return _rotated; }
    bool isRoot() const { return _parent == nullptr; }
    /// The texture that holds the pixels.
    const Texture* root() const { return _root != nullptr ? _root.get() : this; }
    Texture* root() { return _root != nullptr ? _root.get() : this; }

    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing smoothing) { _smoothing = smoothing; }

    /// Run after a lost context; it should call uploadBitmap with the same picture. Set on the root. later tells
    /// that the action only asks for the picture, which comes back some time after (from the network, say).
    void setRestoreAction(std::function<void(Texture&)> action, bool later = false);
    bool hasRestoreAction() const { return static_cast<bool>(root()->_restore); }
    /// The picture comes back only some time after a lost context, so nothing drawn with it can be drawn the same
    /// way at once.
    bool restoredLater() const { return root()->_restore && root()->_restoredLater; }
    /// Replaces the root's pixels; a bitmap of another size changes the native size and keeps the scale.
    void uploadBitmap(const Bitmap& bitmap);

    /// True when the root's last uploaded picture has no pixel that is not fully transparent black, so that drawing
    /// it with a blend that keeps what is behind changes nothing. A texture drawn into is never blank.
    bool blank() const { return root()->_blank; }

    /// Gives up the pixels and the restore action. Drawing it afterwards draws nothing.
    void dispose();
    bool disposed() const { return root()->_disposed; }

    /// Texture coordinates of the region's corners: top-left, top-right, bottom-left, bottom-right (u, v pairs).
    void textureCoordinates(float out[8]) const;

    // The renderer's side.
    /// The graphics texture, 0 while the pixels are not there. A page may change its texture as it grows or shrinks.
    unsigned glName() const
    {
        const Texture* root = this->root();
        return root->_glName != 0 && root->_place.page ? root->_place.page->glName() : root->_glName;
    }
    /// Drawn into the window: from now on a change of the root's pixels between frames makes every stage draw its
    /// next frame whole, as the stage cannot tell who shows them. A change while a frame is drawn comes from the
    /// object being drawn, which has told its stage that it changed.
    void noteShown() { root()->_shown = true; }
    /// Makes sure the pixels are on the graphics side; false when there is nothing to draw.
    bool prepare(Renderer& renderer);
    /// Root textures alive now, disposed or not; for leak checks.
    static std::size_t liveCount();
    /// The renderer forgot every graphics object.
    static void forgetAllGraphics();
    /// Gives every live root's graphics texture back to the renderer.
    static void deleteAllGraphics(Renderer& renderer);
    /// Uploads the pictures made on pages since the last frame: what a frame does first.
    static void uploadWaiting(Renderer& renderer);
    /// Uploads every live root again after a lost context, by its restore action or its kept pixels.
    static void restoreAll(Renderer& renderer);
    void setGlName(unsigned name) { _glName = name; }
    int pixelWidth() const { return root()->_pixelWidth; }
    int pixelHeight() const { return root()->_pixelHeight; }
    /// Set by the renderer when it draws into the texture: what it holds now lies on the graphics side only, and a
    /// restore action or kept pixels would make the picture from before the drawing.
    void setDrawnInto();
    /// What was drawn into the root lies on the graphics side only: a lost context would take it.
    bool holdsUnkeptDrawing() const { return root()->_unkeptDrawing; }
    /// Copies what was drawn into the root from the graphics side, so that it comes back after a lost context.
    void keepDrawing(Renderer& renderer);
    /// keepDrawing for every live root that holds an unkept drawing: when a loss may come.
    static void keepAllDrawings(Renderer& renderer);
    /// Keeps a copy of what was drawn into the root, which then brings the picture back after a lost context.
    void keepDrawnPixels(Bitmap pixels);
    /// Where the root's pixels lie on a shared page; no page when it has a texture of its own.
    const TexturePage::Place& pagePlace() const { return root()->_place; }
    /// Gives the root a graphics texture of its own holding the pixels, off its page: for drawing into it. Without
    /// pixels the texture has the root's size and undefined content, for a drawing that clears it first.
    void moveOffPage(Renderer& renderer, const Bitmap& pixels);

private:
    void placeFor(const Bitmap& bitmap);
    void uploadNow(Renderer& renderer, const Bitmap& bitmap);
    void leavePage();
    void pixelsChange();
    void stopWaiting();

    Ref<Texture> _parent;
    Ref<Texture> _root;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _rotated = false;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;

    // Root only.
    double _scale = 1;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    unsigned _glName = 0;
    TexturePage::Place _place;
    bool _disposed = false;
    bool _blank = false;
    bool _restoredLater = false;
    bool _unkeptDrawing = false;
    bool _shown = false;
    bool _waiting = false;
    std::function<void(Texture&)> _restore;
    std::unique_ptr<Bitmap> _pending;
};

} // namespace pf

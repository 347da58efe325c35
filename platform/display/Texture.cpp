/*
 * Keeps each picture's pixels on the graphics side and brings them back when they are lost. The
 * pixel state sits on the root texture; a region reaches it through root() and adds its own
 * rectangle, frame, rotation and smoothing. Pixels enter through uploadBitmap, which picks a page
 * or a texture of its own, then uploads at once or leaves a copy in _pending. prepare later turns
 * that copy, or what the restore action supplies, into a graphics name. A _glName of 0 means "not
 * uploaded", so losing the graphics comes down to zeroing it and preparing again.
 */
#include "platform/display/Texture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pf {

namespace {

// Raw pointers, not owners: fromBitmap and empty add a root and its destructor takes it out, so a
// disposed root is still listed. Regions are not in it.
std::unordered_set<Texture*>& liveRoots()
{
    static std::unordered_set<Texture*> roots;
    return roots;
}

/// Roots on a page whose pixels wait for the next frame to be uploaded.
std::vector<Texture*>& waitingRoots()
{
    static std::vector<Texture*> roots;
    return roots;
}

} // namespace

Ref<Texture> Texture::fromBitmap(const Bitmap& bitmap, double scale, TextureSmoothing smoothing)
{
    Ref<Texture> texture = make<Texture>();
    // The scale must stand before uploadBitmap, which divides by it: 200 pixels at scale 2 give a
    // region 100 wide. Zero, a negative number or NaN becomes 1.
    texture->_scale = scale > 0 ? scale : 1;
    texture->_smoothing = smoothing;
    liveRoots().insert(texture.get());
    texture->uploadBitmap(bitmap);
    return texture;
}

Ref<Texture> Texture::empty(double width, double height, double scale)
{
    Ref<Texture> texture = make<Texture>();
    texture->_scale = scale > 0 ? scale : 1;
    // Part of a pixel counts as a whole one: 10.2 at scale 2 is 20.4 and takes 21 pixels. The
    // small subtraction keeps a rounding error from adding a pixel, so 20.0000000001 stays 20. The
    // region is then worked out from the whole pixels, here 10.5 wide.
    texture->_pixelWidth = std::max(0, static_cast<int>(std::ceil(width * texture->_scale - 1e-9)));
    texture->_pixelHeight = std::max(0, static_cast<int>(std::ceil(height * texture->_scale - 1e-9)));
    texture->_region = {0, 0, texture->_pixelWidth / texture->_scale, texture->_pixelHeight / texture->_scale};
    liveRoots().insert(texture.get());
    return texture;
}

// The parent must not be null. The new texture holds references to its parent and root, so the
// pixels outlive the caller's own reference. A region at 5, 5 inside one at 100, 40 is stored as
// 105, 45, so drawing needs no walk up the parents.
Ref<Texture> Texture::fromTexture(const Ref<Texture>& parent, const Rectangle& region, std::optional<Rectangle> frame,
                                  bool rotated)
{
    Ref<Texture> texture = make<Texture>();
    texture->_parent = parent;
    texture->_root = parent->isRoot() ? parent : parent->_root;
    // A region of a region lies inside its parent's region.
    texture->_region = {parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height};
    texture->_frame = frame;
    texture->_rotated = rotated;
    // Copied once: setSmoothing on the parent later does not reach this region.
    texture->_smoothing = parent->_smoothing;
    return texture;
}

Texture::~Texture()
{
    if (isRoot()) {
        liveRoots().erase(this);
        stopWaiting();
        // On a page, _glName stands for a texture shared with other pictures, so the root gives
        // back its place and deletes nothing. After dispose neither branch applies.
        if (_place.page) {
            leavePage();
        } else if (_glName != 0 && Renderer::current() != nullptr) {
            Renderer::current()->deleteTexture(_glName);
        }
    }
}

double Texture::width() const
{
    if (_frame) {
        return _frame->width;
    }
    // The region is stored as it lies in the root, so a rotated one of 30 by 50 is 50 wide and 30
    // high when drawn. The frame is already upright and is not swapped.
    return _rotated ? _region.height : _region.width;
}

double Texture::height() const
{
    if (_frame) {
        return _frame->height;
    }
    return _rotated ? _region.width : _region.height;
}

double Texture::nativeWidth() const
{
    return (_rotated ? _region.height : _region.width) * scale();
}

double Texture::nativeHeight() const
{
    return (_rotated ? _region.width : _region.height) * scale();
}

void Texture::setRestoreAction(std::function<void(Texture&)> action, bool later)
{
    Texture* root = this->root();
    root->_restore = std::move(action);
    root->_restoredLater = later;
    // The action can bring the pixels back whenever a renderer wants them, so they need not be kept, unless they
    // wait for their first upload.
    if (root->_restore && root->_pending && (root->_glName != 0 || Renderer::current() == nullptr)) {
        root->_pending.reset();
    }
}

// Only a root that was drawn into the window makes the stages redraw, and only between frames.
void Texture::pixelsChange()
{
    Texture* root = this->root();
    const Renderer* renderer = Renderer::current();
    if (root->_shown && (renderer == nullptr || renderer->paintFrame() == 0)) {
        Stage::invalidateAll();
    }
}

void Texture::uploadBitmap(const Bitmap& bitmap)
{
    Texture* root = this->root();
    if (root->_disposed) {
        return;
    }
    root->pixelsChange();
    root->_pixelWidth = bitmap.width();
    root->_pixelHeight = bitmap.height();
    root->_unkeptDrawing = false;
    // An empty bitmap counts as blank too, as there is no byte to say otherwise.
    root->_blank = std::all_of(bitmap.data(), bitmap.data() + bitmap.byteSize(), [](std::uint8_t b) { return b == 0; });
    root->_region = {0, 0, bitmap.width() / root->_scale, bitmap.height() / root->_scale};
    // Must come before the test below, which asks whether the root is on a page.
    root->placeFor(bitmap);
    Renderer* renderer = Renderer::current();
    // A picture made between frames goes on its page with the others made then, in the next frame before anything
    // is drawn: the page then grows once to hold them all, where one upload after another would copy it each time.
    if (renderer != nullptr && root->_place.page && renderer->paintFrame() == 0) {
        // Makes prepare upload the new pixels; with the old name left in place it would return
        // early and the old picture would stay.
        root->_glName = 0;
        root->_pending = std::make_unique<Bitmap>(bitmap);
        // The flag queues a root once, however often it is given pixels before the next frame; the
        // last bitmap wins.
        if (!std::exchange(root->_waiting, true)) {
            waitingRoots().push_back(root);
        }
        return;
    }
    root->stopWaiting();
    if (renderer != nullptr) {
        root->uploadNow(*renderer, bitmap);
    }
    if (root->_restore) {
        root->_pending.reset();
    } else {
        root->_pending = std::make_unique<Bitmap>(bitmap);
    }
}

void Texture::stopWaiting()
{
    if (std::exchange(_waiting, false)) {
        std::erase(waitingRoots(), this);
    }
}

void Texture::uploadWaiting(Renderer& renderer)
{
    // Without a context they wait on: restoring it uploads every root.
    if (renderer.isContextLost()) {
        return;
    }
    // The list is emptied and the flags cleared before any upload, since prepare calls
    // stopWaiting, which would otherwise erase from the list being walked.
    std::vector<Texture*> roots = std::exchange(waitingRoots(), {});
    for (Texture* root : roots) {
        root->_waiting = false;
    }
    for (Texture* root : roots) {
        // A restore action run by prepare may destroy another root of this list. The lookup
        // compares the pointer without following it.
        if (liveRoots().count(root) != 0) {
            root->prepare(renderer);
        }
    }
}

void Texture::placeFor(const Bitmap& bitmap)
{
    // The place is chosen with the size, renderer or not, so that texture coordinates never change while it stays.
    const bool paged = TexturePage::takes(bitmap.width(), bitmap.height());
    // A bitmap of the same size keeps its place, and with it the texture coordinates; any other
    // size gives the place up.
    if (_place.page && (!paged || _place.width != bitmap.width() || _place.height != bitmap.height())) {
        leavePage();
    }
    if (!paged || _place.page) {
        return;
    }
    if (_glName != 0 && Renderer::current() != nullptr) {
        Renderer::current()->deleteTexture(_glName);
    }
    _glName = 0;
    _place = TexturePage::place(bitmap.width(), bitmap.height());
}

void Texture::uploadNow(Renderer& renderer, const Bitmap& bitmap)
{
    if (_place.page) {
        _glName = _place.page->upload(renderer, _place, bitmap);
    } else {
        _glName = renderer.uploadTexture(_glName, bitmap);
    }
}

void Texture::leavePage()
{
    // The place is released before it is cleared, as the page is reached through it.
    _place.page->release(_place);
    _place = {};
    _glName = 0;
}

void Texture::moveOffPage(Renderer& renderer, const Bitmap& pixels)
{
    Texture* root = this->root();
    if (!root->_place.page) {
        return;
    }
    // Coordinates taken before this point no longer fit: they covered a part of the page, and now
    // run over a texture of the root's own.
    root->leavePage();
    root->_glName = pixels.empty()
                        ? renderer.createTexture(std::max(1, root->_pixelWidth), std::max(1, root->_pixelHeight))
                        : renderer.uploadTexture(0, pixels);
}

void Texture::setDrawnInto()
{
    Texture* root = this->root();
    root->pixelsChange();
    root->_blank = false;
    root->_restore = nullptr;
    root->_pending.reset();
    root->_unkeptDrawing = true;
}

void Texture::keepDrawing(Renderer& renderer)
{
    Texture* root = this->root();
    if (!root->_unkeptDrawing || root->_disposed || root->_glName == 0 || renderer.isContextLost()) {
        return;
    }
    // The copy goes to _pending while _glName stays, so it is uploaded only once the name has been
    // zeroed.
    keepDrawnPixels(renderer.readTexture(*root));
}

void Texture::keepAllDrawings(Renderer& renderer)
{
    std::vector<Texture*> roots;
    for (Texture* root : liveRoots()) {
        if (root->_unkeptDrawing) {
            roots.push_back(root);
        }
    }
    for (Texture* root : roots) {
        root->keepDrawing(renderer);
    }
}

void Texture::keepDrawnPixels(Bitmap pixels)
{
    Texture* root = this->root();
    if (root->_disposed) {
        return;
    }
    root->_restore = nullptr;
    root->_unkeptDrawing = false;
    root->_pending = std::make_unique<Bitmap>(std::move(pixels));
}

// Called on a region, this takes the picture from every region of the same root. A second call
// finds nothing left to release.
void Texture::dispose()
{
    Texture* root = this->root();
    if (!root->_disposed) {
        root->pixelsChange();
    }
    if (root->_place.page) {
        root->leavePage();
    } else if (root->_glName != 0 && Renderer::current() != nullptr) {
        Renderer::current()->deleteTexture(root->_glName);
    }
    root->_glName = 0;
    root->stopWaiting();
    root->_pending.reset();
    root->_restore = nullptr;
    root->_unkeptDrawing = false;
    root->_disposed = true;
}

void Texture::textureCoordinates(float out[8]) const
{
    const Texture* root = this->root();
    // A root without size divides by 1, which avoids NaN coordinates.
    double w = root->_region.width > 0 ? root->_region.width : 1;
    double h = root->_region.height > 0 ? root->_region.height : 1;
    // On a page the root's pixels are a part of a larger texture.
    double left = 0;
    double top = 0;
    double scaleU = 1;
    double scaleV = 1;
    if (const TexturePage::Place& place = root->_place; place.page) {
        left = static_cast<double>(place.x) / TexturePage::SIZE;
        top = static_cast<double>(place.y) / TexturePage::SIZE;
        scaleU = static_cast<double>(place.width) / TexturePage::SIZE;
        scaleV = static_cast<double>(place.height) / TexturePage::SIZE;
    }
    // For a root 100 wide with a region from 25 to 75, u runs from 0.25 to 0.75. If its place
    // starts at a quarter of the page and spans an eighth, u runs from 0.28125 to 0.34375.
    float u0 = static_cast<float>(left + _region.x / w * scaleU);
    float v0 = static_cast<float>(top + _region.y / h * scaleV);
    float u1 = static_cast<float>(left + _region.right() / w * scaleU);
    float v1 = static_cast<float>(top + _region.bottom() / h * scaleV);
    if (!_rotated) {
        float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
        std::copy(uv, uv + 8, out);
        return;
    }
    // Turned a quarter clockwise in the atlas: the picture's top-left lies at the region's top-right.
    float uv[8] = {u1, v0, u1, v1, u0, v0, u0, v1};
    std::copy(uv, uv + 8, out);
}

bool Texture::prepare(Renderer& renderer)
{
    Texture* root = this->root();
    if (root->_disposed) {
        return false;
    }
    if (root->_glName != 0) {
        return true;
    }
    if (!root->_pending && root->_restore) {
        // A copy is run because the action may replace or clear _restore, by disposing the texture
        // for instance, while it is still running.
        auto action = root->_restore;
        action(*root);
    }
    // What the action gave between frames waits for the next one; drawn now, it goes up now.
    if (root->_glName == 0 && root->_pending && !root->_disposed) {
        root->stopWaiting();
        root->uploadNow(renderer, *root->_pending);
        // Without a restore action the kept pixels are what brings the picture back after a lost context.
        if (root->_restore) {
            root->_pending.reset();
        }
    }
    // Still 0 when the action has only asked for the picture; a later call tries again.
    return root->_glName != 0;
}

std::size_t Texture::liveCount()
{
    return liveRoots().size();
}

void Texture::forgetAllGraphics()
{
    for (Texture* root : liveRoots()) {
        // Nothing is deleted, as the names are already gone. The places on pages are kept, so
        // restored pictures get the same coordinates.
        root->_glName = 0;
        // A drawing that was not kept went with the graphics.
        root->_unkeptDrawing = false;
    }
    TexturePage::forgetAllGraphics();
}

void Texture::deleteAllGraphics(Renderer& renderer)
{
    for (Texture* root : liveRoots()) {
        // Names of paged roots are left to TexturePage, which deletes each shared texture itself.
        if (root->_glName != 0 && !root->_place.page) {
            renderer.deleteTexture(root->_glName);
        }
        root->_glName = 0;
    }
    TexturePage::deleteAllGraphics(renderer);
}

void Texture::restoreAll(Renderer& renderer)
{
    // Walks a copy, since restore actions may create or destroy textures and so change the set. An
    // earlier action may also have restored a later root, hence the check of the name.
    std::vector<Texture*> roots(liveRoots().begin(), liveRoots().end());
    for (Texture* root : roots) {
        if (liveRoots().count(root) != 0 && root->_glName == 0) {
            root->prepare(renderer);
        }
    }
}

} // namespace pf

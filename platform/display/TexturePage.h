#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pf {

class Bitmap;
class Renderer;

/// One graphics texture that holds many small pictures side by side, so that pictures drawn one after another share
/// a texture and so a draw call. Each picture is surrounded by copies of its own edge pixels, so that smooth sampling
/// at its edges gives what it gives on a texture of its own.
///
/// Places are handed out on shelves, rows of one height, and taken back when their picture goes; a page lives as long
/// as one of its pictures does. The page keeps no pixels: after a lost context each picture uploads itself again.
///
/// Places are counted on a page of SIZE x SIZE, but the graphics texture is only as high as its shelves need (a power
/// of two), growing as shelves are added and shrinking as they go, keeping the pixels above. Texture coordinates are
/// those of the whole page; drawn quads take theirs times vScale(), which is exact, being a power of two.
class TexturePage {
public:
    static constexpr int SIZE = 2048;
    /// The border of repeated edge pixels on each side of a picture.
    static constexpr int GUTTER = 2;

    /// Where a picture lies: its first pixel's place on the page, and its size.
    struct Place {
        std::shared_ptr<TexturePage> page;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    /// Whether a picture of this size in pixels goes on a page; larger ones keep a texture of their own.
    static bool takes(int width, int height);
    /// A place on a page with room, on a new page when none has it. The size must be one that takes() accepts.
    static Place place(int width, int height);
    /// Pages alive now.
    static std::size_t liveCount();
    /// The renderer forgot every graphics object.
    static void forgetAllGraphics();
    /// Gives every page's graphics texture back to the renderer.
    static void deleteAllGraphics(Renderer& renderer);

    TexturePage() = default;
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    /// Writes the picture and its border at its place, making the graphics texture first when there is none yet;
    /// gives the texture's name.
    unsigned upload(Renderer& renderer, const Place& place, const Bitmap& bitmap);
    /// Takes the place back; its pixels may be overwritten by the next picture.
    void release(const Place& place);
    unsigned glName() const { return _glName; }
    /// The height of the graphics texture, 0 before it is made.
    int textureHeight() const { return _height; }
    /// What a texture coordinate across the whole page is multiplied by to fall on the graphics texture.
    float vScale() const { return _height > 0 ? static_cast<float>(SIZE) / static_cast<float>(_height) : 1.0f; }

private:
    /// A row of places of one height; used holds the spans taken, as (x, width) in order of x.
    struct Shelf {
        int y = 0;
        int height = 0;
        std::vector<std::pair<int, int>> used;
    };

    bool take(int width, int height, int& x, int& y);
    /// The height the graphics texture needs for the shelves taken now.
    int neededHeight() const;
    static bool takeOnShelf(Shelf& shelf, int width, int& x);

    std::vector<Shelf> _shelves;
    int _bottom = 0;
    unsigned _glName = 0;
    int _height = 0;
};

} // namespace pf

#include "platform/display/TexturePage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/gl/Renderer.h"

#include <algorithm>
#include <cstring>

namespace pf {

namespace {

/// A picture may take at most this share of a page's area, so that a page holds several.
constexpr int MAX_AREA_SHARE = 4;
/// Shelves are made in heights of this step, so that pictures of nearly one height share them.
constexpr int SHELF_STEP = 8;
/// The lowest graphics texture a page makes.
constexpr int MIN_HEIGHT = 128;

std::vector<std::weak_ptr<TexturePage>>& pages()
{
    static std::vector<std::weak_ptr<TexturePage>> all;
    return all;
}

int roundedUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

/// The bitmap with its edge pixels repeated GUTTER times on every side.
Bitmap withBorder(const Bitmap& bitmap)
{
    constexpr int G = TexturePage::GUTTER;
    const int width = bitmap.width();
    const int height = bitmap.height();
    Bitmap out(width + 2 * G, height + 2 * G);
    for (int y = 0; y < out.height(); ++y) {
        const std::uint8_t* source = bitmap.row(std::clamp(y - G, 0, height - 1));
        std::uint8_t* target = out.row(y);
        for (int x = 0; x < G; ++x) {
            std::memcpy(target + x * 4, source, 4);
            std::memcpy(target + (G + width + x) * 4, source + (width - 1) * 4, 4);
        }
        std::memcpy(target + G * 4, source, static_cast<std::size_t>(bitmap.stride()));
    }
    return out;
}

} // namespace

bool TexturePage::takes(int width, int height)
{
    const int outerWidth = width + 2 * GUTTER;
    const int outerHeight = height + 2 * GUTTER;
    return width > 0 && height > 0 && outerWidth <= SIZE && outerHeight <= SIZE &&
           static_cast<long>(outerWidth) * outerHeight <= static_cast<long>(SIZE) * SIZE / MAX_AREA_SHARE;
}

TexturePage::Place TexturePage::place(int width, int height)
{
    auto& all = pages();
    std::erase_if(all, [](const std::weak_ptr<TexturePage>& page) { return page.expired(); });
    Place place;
    place.width = width;
    place.height = height;
    // The oldest page first, so that freed places fill up again before a page is added.
    for (const auto& weak : all) {
        std::shared_ptr<TexturePage> page = weak.lock();
        if (page->take(width, height, place.x, place.y)) {
            place.page = std::move(page);
            return place;
        }
    }
    place.page = std::make_shared<TexturePage>();
    place.page->take(width, height, place.x, place.y);
    all.push_back(place.page);
    return place;
}

std::size_t TexturePage::liveCount()
{
    return static_cast<std::size_t>(
        std::count_if(pages().begin(), pages().end(), [](const auto& page) { return !page.expired(); }));
}

void TexturePage::forgetAllGraphics()
{
    for (const auto& weak : pages()) {
        if (auto page = weak.lock()) {
            page->_glName = 0;
            page->_height = 0;
        }
    }
}

void TexturePage::deleteAllGraphics(Renderer& renderer)
{
    for (const auto& weak : pages()) {
        if (auto page = weak.lock()) {
            renderer.deleteTexture(page->_glName);
            page->_glName = 0;
            page->_height = 0;
        }
    }
}

TexturePage::~TexturePage()
{
    if (_glName != 0 && Renderer::current() != nullptr) {
        Renderer::current()->deleteTexture(_glName);
    }
}

bool TexturePage::takeOnShelf(Shelf& shelf, int width, int& x)
{
    int free = 0;
    auto at = shelf.used.begin();
    for (; at != shelf.used.end(); ++at) {
        if (at->first - free >= width) {
            break;
        }
        free = at->first + at->second;
    }
    if (at == shelf.used.end() && SIZE - free < width) {
        return false;
    }
    shelf.used.insert(at, {free, width});
    x = free;
    return true;
}

bool TexturePage::take(int width, int height, int& x, int& y)
{
    const int outerWidth = width + 2 * GUTTER;
    const int outerHeight = height + 2 * GUTTER;
    auto takeOn = [&](Shelf& shelf) {
        if (!takeOnShelf(shelf, outerWidth, x)) {
            return false;
        }
        x += GUTTER;
        y = shelf.y + GUTTER;
        return true;
    };
    // A shelf of about the picture's height first, then a new one, then any empty shelf that is high enough. (Taking
    // room on a higher shelf before a new one would keep pages lower, but it moves pictures that are drawn together
    // onto other pages and so splits draw calls.)
    for (Shelf& shelf : _shelves) {
        if (shelf.height >= outerHeight && shelf.height <= roundedUp(outerHeight, SHELF_STEP) + outerHeight / 2 &&
            takeOn(shelf)) {
            return true;
        }
    }
    const int shelfHeight = std::min(roundedUp(outerHeight, SHELF_STEP), SIZE);
    if (_bottom + shelfHeight <= SIZE) {
        _shelves.push_back({_bottom, shelfHeight, {}});
        _bottom += shelfHeight;
        return takeOn(_shelves.back());
    }
    for (Shelf& shelf : _shelves) {
        if (shelf.used.empty() && shelf.height >= outerHeight && takeOn(shelf)) {
            return true;
        }
    }
    return false;
}

void TexturePage::release(const Place& place)
{
    const int shelfY = place.y - GUTTER;
    const int spanX = place.x - GUTTER;
    auto shelf = std::find_if(_shelves.begin(), _shelves.end(), [shelfY](const Shelf& s) { return s.y == shelfY; });
    if (shelf == _shelves.end()) {
        return;
    }
    std::erase_if(shelf->used, [spanX](const std::pair<int, int>& span) { return span.first == spanX; });
    // Empty shelves at the bottom give their height back to pictures of any height.
    while (!_shelves.empty() && _shelves.back().used.empty()) {
        _bottom = _shelves.back().y;
        _shelves.pop_back();
    }
    // The graphics texture gives back the rows that no shelf needs any more.
    if (const int needed = neededHeight(); _glName != 0 && needed < _height && Renderer::current() != nullptr) {
        _glName = Renderer::current()->resizeTexture(_glName, SIZE, _height, needed);
        _height = needed;
    }
}

int TexturePage::neededHeight() const
{
    int height = MIN_HEIGHT;
    while (height < _bottom && height < SIZE) {
        height *= 2;
    }
    return height;
}

unsigned TexturePage::upload(Renderer& renderer, const Place& place, const Bitmap& bitmap)
{
    const int needed = neededHeight();
    if (_glName == 0) {
        _glName = renderer.createTexture(SIZE, needed);
        _height = needed;
    } else if (_height < needed) {
        _glName = renderer.resizeTexture(_glName, SIZE, _height, needed);
        _height = needed;
    }
    renderer.uploadSubTexture(_glName, place.x - GUTTER, place.y - GUTTER, withBorder(bitmap));
    return _glName;
}

} // namespace pf

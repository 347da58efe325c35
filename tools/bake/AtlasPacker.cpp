#include "tools/bake/AtlasPacker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace bake {

namespace {

/// The page widths tried; each is packed as a tall strip and the page is cut to what was used.
constexpr std::array<int, 15> PAGE_WIDTHS = {64,   128,  192,  256,  384,  512,  640, 768,
                                             1024, 1280, 1536, 2048, 2560, 3072, 4096};
/// Page sides are rounded up to this, which every texture upload accepts without row padding.
constexpr int SIDE_STEP = 4;

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool intersects(const Box& o) const { return o.x < right() && o.right() > x && o.y < bottom() && o.bottom() > y; }
    bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
};

int roundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

/// The free rectangles left of `free` once `used` is taken: up to four maximal strips around it.
void splitFree(std::vector<Box>& free, const Box& used)
{
    std::vector<Box> next;
    next.reserve(free.size() + 4);
    for (const Box& f : free) {
        if (!f.intersects(used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x) {
            next.push_back({f.x, f.y, used.x - f.x, f.height});
        }
        if (used.right() < f.right()) {
            next.push_back({used.right(), f.y, f.right() - used.right(), f.height});
        }
        if (used.y > f.y) {
            next.push_back({f.x, f.y, f.width, used.y - f.y});
        }
        if (used.bottom() < f.bottom()) {
            next.push_back({f.x, used.bottom(), f.width, f.bottom() - used.bottom()});
        }
    }
    // Drop every strip that lies inside another; equal strips keep the first.
    std::vector<Box> pruned;
    pruned.reserve(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j || !next[j].contains(next[i])) {
                continue;
            }
            inside = !next[i].contains(next[j]) || j < i;
        }
        if (!inside) {
            pruned.push_back(next[i]);
        }
    }
    free = std::move(pruned);
}

} // namespace

std::optional<AtlasPacker::Layout> AtlasPacker::pack(const std::vector<Size>& sizes)
{
    if (sizes.empty()) {
        return Layout{SIDE_STEP, SIDE_STEP, {}};
    }
    int widest = 0;
    std::int64_t area = 0;
    for (const Size& s : sizes) {
        if (s.width > MAX_SIDE || s.height > MAX_SIDE) {
            return std::nullopt;
        }
        widest = std::max(widest, s.width);
        area += std::int64_t(s.width + PADDING) * (s.height + PADDING);
    }
    // Tallest first, then widest: the order that leaves the fewest gaps for a bottom-left packer.
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&sizes](int a, int b) {
        if (sizes[a].height != sizes[b].height) {
            return sizes[a].height > sizes[b].height;
        }
        return sizes[a].width > sizes[b].width;
    });

    std::optional<Layout> best;
    for (int width : PAGE_WIDTHS) {
        if (width < widest || std::int64_t(width + PADDING) * (MAX_SIDE + PADDING) < area) {
            continue;
        }
        std::optional<Layout> layout = packInto(sizes, order, width, MAX_SIDE);
        if (!layout) {
            continue;
        }
        std::int64_t layoutArea = std::int64_t(layout->pageWidth) * layout->pageHeight;
        if (!best || layoutArea < std::int64_t(best->pageWidth) * best->pageHeight) {
            best = std::move(layout);
        }
    }
    return best;
}

std::optional<AtlasPacker::Layout> AtlasPacker::packInto(const std::vector<Size>& sizes, const std::vector<int>& order,
                                                         int width, int height)
{
    // Every picture claims PADDING more on its right and bottom; the page grows by as much so that the last
    // column and row need no gap.
    std::vector<Box> free = {{0, 0, width + PADDING, height + PADDING}};
    Layout layout;
    layout.spots.resize(sizes.size());
    int usedWidth = 0;
    int usedHeight = 0;
    for (int index : order) {
        int w = sizes[index].width + PADDING;
        int h = sizes[index].height + PADDING;
        const Box* spot = nullptr;
        for (const Box& f : free) {
            if (f.width < w || f.height < h) {
                continue;
            }
            // Bottom-left: the lowest spot, then the leftmost, keeps the strip short.
            if (spot == nullptr || f.y < spot->y || (f.y == spot->y && f.x < spot->x)) {
                spot = &f;
            }
        }
        if (spot == nullptr) {
            return std::nullopt;
        }
        Box used = {spot->x, spot->y, w, h};
        layout.spots[index] = {used.x, used.y};
        usedWidth = std::max(usedWidth, used.x + sizes[index].width);
        usedHeight = std::max(usedHeight, used.y + sizes[index].height);
        splitFree(free, used);
    }
    layout.pageWidth = std::min(MAX_SIDE, roundUp(std::max(usedWidth, 1), SIDE_STEP));
    layout.pageHeight = std::min(MAX_SIDE, roundUp(std::max(usedHeight, 1), SIDE_STEP));
    return layout;
}

} // namespace bake

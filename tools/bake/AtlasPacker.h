#pragma once

#include <optional>
#include <vector>

namespace bake {

/// Places rectangles on one texture page without overlap, keeping PADDING pixels between any two, and picks the
/// smallest page (by area) up to MAX_SIDE x MAX_SIDE that holds them all. Maximal rectangles with the best short side
/// fit: it wastes little on the mixed sizes of an atlas, and an atlas has a few hundred pictures at most.
class AtlasPacker {
public:
    static constexpr int PADDING = 2;
    static constexpr int MAX_SIDE = 4096;

    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Spot {
        int x = 0;
        int y = 0;
    };
    struct Layout {
        int pageWidth = 0;
        int pageHeight = 0;
        /// One spot for each size, in the order given.
        std::vector<Spot> spots;
    };

    /// Nothing when the sizes do not fit on a MAX_SIDE page.
    static std::optional<Layout> pack(const std::vector<Size>& sizes);

private:
    static std::optional<Layout> packInto(const std::vector<Size>& sizes, const std::vector<int>& order, int width,
                                          int height);
};

} // namespace bake

#pragma once

#include "platform/display/Bitmap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

/// A contact sheet for artists: every picture or frame in a cell with its name beneath, on a checkerboard that shows
/// what is transparent. Large pictures are shown smaller; small ones keep their size.
class SheetPreview {
public:
    static constexpr int LARGEST_SIDE = 256;
    static constexpr int SHEET_WIDTH = 1800;

    /// Pictures larger than largestSide on either side are shown smaller.
    explicit SheetPreview(int largestSide = LARGEST_SIDE) : _largestSide(largestSide) {}

    void add(std::string name, pf::Bitmap picture);
    bool empty() const { return _cells.empty(); }
    pf::Bitmap compose() const;

private:
    struct Cell {
        std::string name;
        pf::Bitmap picture;
    };
    int _largestSide = LARGEST_SIDE;
    std::vector<Cell> _cells;
};

/// Writes the bitmap as a PNG file; throws BakeError when that fails.
void savePng(const pf::Bitmap& bitmap, const std::filesystem::path& path);

} // namespace bake

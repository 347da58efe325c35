#pragma once

#include "platform/display/Bitmap.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace bake {

/// Gathers the pictures of one atlas at one texture scale and makes its page: trims the transparent border of each
/// picture, stores equal pictures once, packs them and writes the page with its descriptor. Sizes in the descriptor
/// are in design units (texture pixels divided by the scale), so the HD and SD descriptors of an atlas agree.
class AtlasBuilder {
public:
    /// One named picture on the page. Everything in texture pixels except the untrimmed frame, which is in design
    /// units as the artist gave it.
    struct Region {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        /// Where the trimmed pixels begin inside the untrimmed picture.
        int trimLeft = 0;
        int trimTop = 0;
        double frameWidth = 0;
        double frameHeight = 0;
        /// Whether the descriptor needs the frame: something was trimmed or the pixels do not span the frame exactly.
        bool framed = false;
        std::size_t image = 0;
    };

    AtlasBuilder(std::string atlasName, double scale);

    const std::string& atlasName() const { return _atlasName; }
    double scale() const { return _scale; }

    /// A picture drawn at the atlas's scale, whose untrimmed size is frameWidth x frameHeight design units. A font's
    /// glyph sheet is added untrimmed, since its glyph positions are measured from its corner. Throws BakeError when
    /// the name is taken.
    void add(const std::string& name, const pf::Bitmap& pixels, double frameWidth, double frameHeight,
             bool trim = true);
    bool contains(const std::string& name) const;

    /// Packs the pictures and draws the page; throws BakeError naming the atlas when they do not fit on one page.
    void build();

    const pf::Bitmap& page() const { return _page; }
    /// In name order, so that the names beginning with a clip's prefix come in frame order. Positions are known
    /// after build().
    const std::vector<Region>& regions() const { return _regions; }
    std::size_t imageCount() const { return _images.size(); }

    /// The text of NAME.xml.
    std::string descriptor() const;
    /// Writes NAME.xml and NAME.atf into the folder, creating it; throws BakeError when that fails.
    void write(const std::filesystem::path& folder) const;

private:
    std::size_t storeOnce(pf::Bitmap pixels);

    std::string _atlasName;
    double _scale = 1;
    std::vector<Region> _regions;
    std::vector<pf::Bitmap> _images;
    std::vector<std::pair<int, int>> _imageSpots;
    std::unordered_multimap<std::size_t, std::size_t> _imagesByHash;
    pf::Bitmap _page;
};

/// A number of design units as the descriptors write it: at most three decimals, no trailing zeros.
std::string formatUnits(double value);

} // namespace bake

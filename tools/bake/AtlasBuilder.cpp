/*
 * Gathers named pictures, cuts off their clear margins, packs them onto one page and writes that
 * page as a texture with an XML descriptor. The calls must come in the order add, build, write,
 * since places on the page exist only after build. Regions are kept sorted by name and refer to
 * their pixels by index, so pictures with equal pixels share one spot. Places are held in pixels
 * and turned into design units when the descriptor is made.
 */
#include "tools/bake/AtlasBuilder.h"

#include "platform/display/TextureFile.h"
#include "tools/bake/AtlasPacker.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Pixels.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace bake {

namespace {

std::size_t hashPixels(const pf::Bitmap& pixels)
{
    std::string_view bytes(reinterpret_cast<const char*>(pixels.data()), pixels.byteSize());
    // Mixing in the width tells apart most pictures with equal bytes but different shapes, such as
    // 2 x 8 and 4 x 4. Equal hashes still need samePixels to decide.
    return std::hash<std::string_view>{}(bytes) ^ (std::size_t(pixels.width()) << 1);
}

bool samePixels(const pf::Bitmap& a, const pf::Bitmap& b)
{
    // The sizes are compared first, so memcmp does not read past the smaller picture.
    return a.width() == b.width() && a.height() == b.height() && std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

void writeFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        throw BakeError("cannot write " + path.string());
    }
}

} // namespace

std::string formatUnits(double value)
{
    double rounded = std::round(value * 1000) / 1000;
    // Also catches negative zero: -0.0004 rounds to -0 and would otherwise be written with its
    // sign.
    if (rounded == 0) {
        return "0";
    }
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << rounded;
    std::string s = text.str();
    // The text still has its decimal point here, so only zeros after it can go: "12.500" becomes
    // "12.5", and "100.000" becomes "100." and then "100".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

AtlasBuilder::AtlasBuilder(std::string atlasName, double scale) : _atlasName(std::move(atlasName)), _scale(scale) {}

bool AtlasBuilder::contains(const std::string& name) const
{
    // The binary search relies on add inserting each region at its sorted place.
    auto at = std::lower_bound(_regions.begin(), _regions.end(), name,
                               [](const Region& r, const std::string& n) { return r.name < n; });
    return at != _regions.end() && at->name == name;
}

void AtlasBuilder::add(const std::string& name, const pf::Bitmap& pixels, double frameWidth, double frameHeight,
                       bool trim)
{
    if (contains(name)) {
        throw BakeError("atlas " + _atlasName + ": the name " + name + " is given twice");
    }
    Region region;
    region.name = name;
    region.frameWidth = frameWidth;
    region.frameHeight = frameHeight;
    PixelBox whole{0, 0, pixels.width(), pixels.height()};
    PixelBox ink = trim ? inkBox(pixels) : whole;
    if (ink.empty()) {
        // Nothing to see (a clip faded out, say): one clear pixel keeps the name and the frame.
        ink = {0, 0, 1, 1};
        // Every picture without ink ends up sharing this one stored pixel.
        region.image = storeOnce(pf::Bitmap(1, 1));
    } else if (ink.left == 0 && ink.top == 0 && ink.right == whole.right && ink.bottom == whole.bottom) {
        region.image = storeOnce(pixels);
    } else {
        region.image = storeOnce(copyArea(pixels, ink));
    }
    region.width = ink.width();
    region.height = ink.height();
    region.trimLeft = ink.left;
    region.trimTop = ink.top;
    // Rounding up to whole pixels can make a picture larger than its frame: 41 units at scale 0.5
    // take 21 pixels, which are 42 units. Such a region needs its frame stated even though nothing
    // was trimmed.
    bool spansFrame =
        std::abs(region.width / _scale - frameWidth) < 1e-6 && std::abs(region.height / _scale - frameHeight) < 1e-6;
    region.framed = ink.left != 0 || ink.top != 0 || !spansFrame;
    auto at = std::lower_bound(_regions.begin(), _regions.end(), name,
                               [](const Region& r, const std::string& n) { return r.name < n; });
    _regions.insert(at, std::move(region));
}

// Gives the index of an equal picture stored before, or adds this one. Images are only appended,
// so indices held by regions stay valid.
std::size_t AtlasBuilder::storeOnce(pf::Bitmap pixels)
{
    std::size_t hash = hashPixels(pixels);
    auto [first, last] = _imagesByHash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (samePixels(_images[it->second], pixels)) {
            return it->second;
        }
    }
    _images.push_back(std::move(pixels));
    _imagesByHash.emplace(hash, _images.size() - 1);
    return _images.size() - 1;
}

void AtlasBuilder::build()
{
    std::vector<AtlasPacker::Size> sizes;
    sizes.reserve(_images.size());
    for (const pf::Bitmap& image : _images) {
        sizes.push_back({image.width(), image.height()});
    }
    std::optional<AtlasPacker::Layout> layout = AtlasPacker::pack(sizes);
    if (!layout) {
        throw BakeError("atlas " + _atlasName + " does not fit on one " + std::to_string(AtlasPacker::MAX_SIDE) +
                        " x " + std::to_string(AtlasPacker::MAX_SIDE) + " page at scale " + formatUnits(_scale) +
                        ": split it into two folders or make its pictures smaller");
    }
    _page = pf::Bitmap(layout->pageWidth, layout->pageHeight);
    // The layout's spots are in the order of the sizes passed in, so index i means the same image
    // in both lists.
    for (std::size_t i = 0; i < _images.size(); ++i) {
        drawAt(_page, _images[i], layout->spots[i].x, layout->spots[i].y);
    }
    for (Region& region : _regions) {
        region.x = layout->spots[region.image].x;
        region.y = layout->spots[region.image].y;
    }
}

std::string AtlasBuilder::descriptor() const
{
    pugi::xml_document doc;
    pugi::xml_node atlas = doc.append_child("TextureAtlas");
    atlas.append_attribute("imagePath") = (_atlasName + ".atf").c_str();
    atlas.append_attribute("scale") = formatUnits(_scale).c_str();
    auto units = [this](int pixels) { return formatUnits(pixels / _scale); };
    for (const Region& region : _regions) {
        pugi::xml_node sub = atlas.append_child("SubTexture");
        sub.append_attribute("name") = region.name.c_str();
        sub.append_attribute("x") = units(region.x).c_str();
        sub.append_attribute("y") = units(region.y).c_str();
        sub.append_attribute("width") = units(region.width).c_str();
        sub.append_attribute("height") = units(region.height).c_str();
        if (!region.framed) {
            continue;
        }
        // Negative, as the frame begins outside the trimmed picture: 6 pixels cut from the left at
        // scale 0.5 give frameX = -12.
        sub.append_attribute("frameX") = units(-region.trimLeft).c_str();
        sub.append_attribute("frameY") = units(-region.trimTop).c_str();
        sub.append_attribute("frameWidth") = formatUnits(region.frameWidth).c_str();
        sub.append_attribute("frameHeight") = formatUnits(region.frameHeight).c_str();
    }
    std::ostringstream text;
    doc.save(text, "  ");
    return text.str();
}

void AtlasBuilder::write(const std::filesystem::path& folder) const
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw BakeError("cannot create " + folder.string() + ": " + error.message());
    }
    // Compressed before any file is opened, so a failure here leaves existing atlas files
    // untouched.
    std::vector<std::uint8_t> texture = pf::TextureFile::encode(_page);
    if (texture.empty()) {
        throw BakeError("atlas " + _atlasName + ": the page could not be compressed");
    }
    writeFile(folder / (_atlasName + ".atf"), texture.data(), texture.size());
    std::string xml = descriptor();
    writeFile(folder / (_atlasName + ".xml"), xml.data(), xml.size());
}

} // namespace bake

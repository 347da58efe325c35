/*
 * Cuts one texture into named regions. The constructor feeds each entry of an XML descriptor to
 * addRegion, which callers may also use directly, and the lookups read the same sorted map. The
 * regions share the texture's pixels, so disposing the atlas leaves them all drawing nothing.
 */
#include "platform/display/TextureAtlas.h"

#include "platform/core/Diagnostics.h"
#include "platform/display/Texture.h"

#include <pugixml.hpp>

namespace pf {

TextureAtlas::TextureAtlas(Ref<Texture> texture, std::string_view descriptor) : _texture(std::move(texture))
{
    // Leaves an atlas without regions, to be filled through addRegion.
    if (descriptor.empty()) {
        return;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(descriptor.data(), descriptor.size());
    if (!parsed) {
        logLine(LogLevel::Warning, std::string("texture atlas descriptor unreadable: ") + parsed.description());
        return;
    }
    for (pugi::xml_node node : document.child("TextureAtlas").children("SubTexture")) {
        // Missing numbers read as 0. They are design units: x = 100 in a texture of scale 2 is
        // pixel 200.
        Rectangle region{node.attribute("x").as_double(), node.attribute("y").as_double(),
                         node.attribute("width").as_double(), node.attribute("height").as_double()};
        std::optional<Rectangle> frame;
        // A 64 by 64 picture trimmed by 7 on the left and 10 above has the frame -7, -10, 64, 64.
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            frame = Rectangle{node.attribute("frameX").as_double(), node.attribute("frameY").as_double(),
                              node.attribute("frameWidth").as_double(), node.attribute("frameHeight").as_double()};
        }
        addRegion(node.attribute("name").as_string(), region, frame, node.attribute("rotated").as_bool());
    }
}

Ref<Texture> TextureAtlas::getTexture(std::string_view name) const
{
    auto found = _regions.find(name);
    return found == _regions.end() ? nullptr : found->second;
}

std::vector<Ref<Texture>> TextureAtlas::getTextures(std::string_view prefix) const
{
    std::vector<Ref<Texture>> textures;
    // Names with one prefix lie side by side in the map. They sort as text, so "walk_10" comes
    // before "walk_2"; an empty prefix matches every name.
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.starts_with(prefix); ++it) {
        textures.push_back(it->second);
    }
    return textures;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const
{
    std::vector<std::string> names;
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.starts_with(prefix); ++it) {
        names.push_back(it->first);
    }
    return names;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool rotated)
{
    if (!_texture) {
        return;
    }
    // A name used twice keeps the last region; textures already handed out are unaffected.
    _regions[name] = Texture::fromTexture(_texture, region, frame, rotated);
}

void TextureAtlas::removeRegion(std::string_view name)
{
    auto found = _regions.find(name);
    if (found != _regions.end()) {
        _regions.erase(found);
    }
}

void TextureAtlas::dispose()
{
    if (_texture) {
        _texture->dispose();
    }
}

} // namespace pf

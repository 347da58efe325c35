#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Texture;

/// A texture with named regions, read from an XML descriptor:
///
///     <TextureAtlas><SubTexture name="leaf" x="0" y="0" width="71" height="71"
///                               frameX="-2" frameY="-3" frameWidth="75" frameHeight="76" rotated="false"/>
///
/// Numbers are design units (texture pixels divided by the texture's scale factor); frameX and frameY are the
/// negative offsets of the trimmed region inside its untrimmed frame. An atlas made without a descriptor, or with
/// one that cannot be read, has no regions.
class TextureAtlas : public Object {
public:
    explicit TextureAtlas(Ref<Texture> texture, std::string_view descriptor = {});

    const Ref<Texture>& texture() const { return _texture; }
    /// The region of that name, or null.
    Ref<Texture> getTexture(std::string_view name) const;
    /// The regions whose names begin with prefix, in name order.
    std::vector<Ref<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;

    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(std::string_view name);
    /// Disposes the texture; its regions then draw nothing.
    void dispose();

private:
    Ref<Texture> _texture;
    std::map<std::string, Ref<Texture>, std::less<>> _regions;
};

} // namespace pf

#pragma once

#include "platform/display/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pf {

/// The game's own texture file: the pixels of one atlas page, compressed, ready to upload without decoding a picture
/// format. Layout: the four bytes "HDTX", then little-endian 32-bit version (1), width, height and flags (0), then
/// the zstd-compressed premultiplied RGBA rows of the bitmap.
namespace TextureFile {

std::vector<std::uint8_t> encode(const Bitmap& bitmap, int compressionLevel = 9);

/// The bitmap, or nothing when the bytes are not a texture file or are damaged; error tells why.
[[nodiscard]] std::optional<Bitmap> decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

} // namespace TextureFile

} // namespace pf

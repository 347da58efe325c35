#pragma once

#include "platform/display/Bitmap.h"

#include <cairo.h>

#include <filesystem>

namespace bake {

/// Between our bitmaps (premultiplied RGBA bytes) and Cairo's image surfaces (premultiplied ARGB words): what the
/// previews draw with and save as PNG.
cairo_surface_t* toCairoSurface(const pf::Bitmap& bitmap);
pf::Bitmap fromCairoSurface(cairo_surface_t* surface);

/// Writes the bitmap as a PNG file; throws BakeError when that fails.
void savePng(const pf::Bitmap& bitmap, const std::filesystem::path& path);

} // namespace bake

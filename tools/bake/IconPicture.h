#pragma once

#include "platform/display/Bitmap.h"

#include <filesystem>

namespace bake {

/// The app's icon: the element `icon` of an SVG file, with all that it borrows from other files, drawn into a square
/// of `size` pixels whose width is the file's viewBox width. Throws BakeError, or SvgError naming the file at fault.
pf::Bitmap drawIcon(const std::filesystem::path& svg, int size);

} // namespace bake

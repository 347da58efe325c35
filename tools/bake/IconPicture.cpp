/*
 * Draws the element `icon` of an SVG file into a square bitmap, scaled so that the viewBox width
 * fills it.
 */
#include "tools/bake/IconPicture.h"

#include "platform/vector/SvgDocument.h"
#include "platform/vector/SvgRenderer.h"
#include "tools/bake/BakeError.h"

#include <sstream>
#include <string>

namespace bake {

namespace {

constexpr int LARGEST_ICON = 4096;

} // namespace

pf::Bitmap drawIcon(const std::filesystem::path& svg, int size)
{
    if (size <= 0 || size > LARGEST_ICON) {
        throw BakeError("an icon of " + std::to_string(size) + " pixels");
    }
    std::shared_ptr<const pf::SvgDocument> document = pf::SvgDocument::load(svg);
    pugi::xml_node icon = document->findById("icon");
    if (!icon) {
        throw BakeError(svg.string() + ": no element with the id icon");
    }
    // Only the first three numbers are read, as the height plays no part in a square. A missing
    // viewBox gives empty text, which fails the check below.
    std::istringstream box(document->root().attribute("viewBox").as_string());
    double x = 0;
    double y = 0;
    double width = 0;
    if (!(box >> x >> y >> width) || width <= 0) {
        throw BakeError(svg.string() + ": no viewBox with a width");
    }
    pf::SvgRenderer renderer(document->frameSvg(icon, 1), svg.string());
    pf::Bitmap bitmap(size, size);
    const double scale = size / width;
    // The translation brings the viewBox corner to pixel 0, 0: with a viewBox of `10 20 256 256`
    // and size 512 the scale is 2 and the shift is -20, -40.
    renderer.render(bitmap, pf::Matrix{scale, 0, 0, scale, -x * scale, -y * scale});
    return bitmap;
}

} // namespace bake

#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"
#include "platform/vector/DrawQuality.h"
#include "platform/vector/TextRaster.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class CairoImage;

/// Drawing on pixels in memory with Cairo, in pixel coordinates: the dim picture with soft holes of the tutorial, the
/// glowing cell shape under the board, pictures combined with each other. Colours are 0xRRGGBB with a separate alpha.
class BitmapCanvas {
public:
    /// How what is drawn combines with the pixels beneath.
    enum class Blend {
        Normal,   ///< painted over
        Erase,    ///< takes away as much alpha as it has: cuts holes
        Alpha,    ///< keeps the pixels beneath only as far as it is opaque: masks them by its shape
        Multiply, ///< darkens by its colour
    };

    /// A transparent canvas.
    BitmapCanvas(int width, int height);
    /// A canvas holding the bitmap's pixels.
    explicit BitmapCanvas(const Bitmap& bitmap);
    ~BitmapCanvas();
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    int width() const;
    int height() const;

    /// Every pixel becomes the colour at the alpha.
    void fill(std::uint32_t rgb, double alpha);

    /// A rectangle or a circle, its edges softened by a blur of `blur` pixels (0 for sharp ones).
    void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha, Blend blend = Blend::Normal, double blur = 0);
    void fillCircle(Point center, double radius, std::uint32_t rgb, double alpha, Blend blend = Blend::Normal,
                    double blur = 0);

    /// The ellipse that fills the box.
    void fillEllipse(const Rectangle& box, std::uint32_t rgb, double alpha, Blend blend = Blend::Normal);

    /// Rectangles filled as one shape, with a glow of its own colour around and under it.
    void fillRectsWithGlow(const std::vector<Rectangle>& rects, std::uint32_t rgb, double alpha,
                           const TextStyle::Glow& glow);

    /// Another picture, the matrix taking its pixels to this canvas's. Without smoothing its pixels stay square; with
    /// it, the quality chooses the filter that scales it.
    void draw(const Bitmap& source, const Matrix& matrix, Blend blend = Blend::Normal, double alpha = 1,
              bool smoothing = true, DrawQuality quality = DrawQuality::High);

    /// Keeps this canvas's pixels only where the mask, placed by the matrix, is opaque.
    void maskBy(const Bitmap& mask, const Matrix& matrix) { draw(mask, matrix, Blend::Alpha); }

    Bitmap toBitmap() const;

private:
    template <class PathFn>
    void fillShape(PathFn&& path, std::uint32_t rgb, double alpha, Blend blend, double blur);

    std::unique_ptr<CairoImage> _image;
};

} // namespace pf

/*
 * Plain value types for 2D geometry in doubles: points, axis-aligned rectangles held as origin and
 * size, and affine matrices. No operation changes its operands; each returns a new value, so calls
 * can be chained freely. Matrix maps single points, and rectangles by way of their corners.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace pf {

struct Point {
    double x = 0;
    double y = 0;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator*(double factor) const { return {x * factor, y * factor}; }
    bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
    static double distance(Point a, Point b) { return (a - b).length(); }
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    // One side of zero or less is enough here, while united() skips a rectangle only when both
    // sides are.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rectangle&) const = default;

    // Left and top edges are inside, right and bottom are not, so of two rectangles side by side
    // only one holds a point on their shared edge.
    bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool contains(Point point) const { return contains(point.x, point.y); }
    bool containsRect(const Rectangle& other) const
    {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    // The comparisons are strict: rectangles that merely share an edge do not intersect.
    bool intersects(const Rectangle& other) const
    {
        return other.x < right() && other.right() > x && other.y < bottom() && other.bottom() > y;
    }

    /// The smallest rectangle holding both; an empty rectangle counts as none.
    Rectangle united(const Rectangle& other) const
    {
        // Both sides must be zero or less to be left out: a flat line of width 10 and height 0
        // still widens the union.
        if (width <= 0 && height <= 0) {
            return other;
        }
        if (other.width <= 0 && other.height <= 0) {
            return *this;
        }
        double l = std::min(x, other.x);
        double t = std::min(y, other.y);
        // The far edges are compared, then turned back into a size: {0, 0, 10, 10} with {20, 5,
        // 10, 10} gives {0, 0, 30, 15}.
        return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
    }

    Rectangle intersection(const Rectangle& other) const
    {
        double l = std::max(x, other.x);
        double t = std::max(y, other.y);
        double r = std::min(right(), other.right());
        double b = std::min(bottom(), other.bottom());
        if (r <= l || b <= t) {
            // No overlap gives the zero rectangle at the origin, so its position says nothing
            // about the two inputs.
            return {};
        }
        return {l, t, r - l, b - t};
    }

    // Each edge moves, so a side changes by twice the amount. Negative amounts shrink and may pass
    // zero: width 4 with dx -3 becomes -2, which isEmpty() reports as empty.
    Rectangle inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
};

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const Matrix&) const = default;

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, as suits an offset between two points rather than a position.
    Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    /// This transform followed by other.
    Matrix concatenated(const Matrix& o) const
    {
        // Order matters: translation(10, 0) followed by scaling(2, 2) ends with tx 20, the reverse
        // with tx 10.
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }

    Matrix inverted() const
    {
        double det = a * d - b * c;
        if (det == 0) {
            // A matrix that flattens the plane has no inverse; this result sends every point to
            // (-tx, -ty) instead of dividing by zero. Only a determinant of exactly 0 comes here.
            return {0, 0, 0, 0, -tx, -ty};
        }
        // For scale 2 and tx 10 the determinant is 4, giving scale 0.5 and tx -5: 10 maps to 30,
        // and 30 back to 10.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians)
    {
        double cs = std::cos(radians);
        double sn = std::sin(radians);
        // A positive angle turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0,
        // 1), up to rounding.
        return {cs, sn, -sn, cs, 0, 0};
    }

    /// The bounds of a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const
    {
        // All four corners are needed, since a rotation or a negative scale can make any of them
        // the outermost. Scaling {0, 0, 10, 5} by (-1, 1) gives {-10, 0, 10, 5}.
        Point corners[] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                           transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
        double l = corners[0].x, t = corners[0].y, rt = l, bt = t;
        for (const Point& p : corners) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            rt = std::max(rt, p.x);
            bt = std::max(bt, p.y);
        }
        return {l, t, rt - l, bt - t};
    }
};

} // namespace pf

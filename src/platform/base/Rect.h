/*
 * Describes an axis-aligned rectangle by corner and size. The edge accessors sort each pair of
 * edges, so containment and overlap tests also work with a negative width or height.
 */
#pragma once

#include <algorithm>

#include "platform/base/Vector2.h"

namespace plat {

// x, y is the minimum corner (bottom-left in screen space).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    constexpr float XMin() const { return std::min(x, x + width); }
    constexpr float YMin() const { return std::min(y, y + height); }
    constexpr float XMax() const { return std::max(x, x + width); }
    constexpr float YMax() const { return std::max(y, y + height); }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // The minimum edges are inside and the maximum edges outside, so adjoining rectangles never
    // both claim a point; one of zero width contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely share an edge don't overlap.
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace plat

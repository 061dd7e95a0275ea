#pragma once

#include <vector>

#include "platform/base/Vector3.h"

namespace plat::detail {

// A uniform Catmull-Rom curve through waypoints, the end tangents taken from repeated end points,
// walked at constant speed over an arc-length table of `resolution` samples per segment.
class CatmullRomPath {
  public:
    CatmullRomPath(std::vector<Vector3> waypoints, int resolution);

    // The point at a fraction of the length travelled; exactly the last waypoint at 1.
    Vector3 At(float fraction) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    // On segment i (from waypoint i to i + 1) at curve parameter t.
    Vector3 Point(int segment, float t) const;

  private:
    std::vector<Vector3> points_;
    int resolution_;
    std::vector<float> lengths_;  // cumulative, at every sample; lengths_[0] = 0
};

}  // namespace plat::detail

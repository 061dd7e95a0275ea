/*
 * Turns waypoints into a curve that can be walked at even speed. The constructor samples the curve
 * and stores the running distance at each sample; At looks a distance up in that table, converts
 * it to a segment and parameter, and has Point compute the position.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

#include "platform/base/Mathf.h"

namespace plat::detail {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> waypoints, int resolution)
    : points_(std::move(waypoints)), resolution_(std::max(resolution, 1)) {
    int segments = static_cast<int>(points_.size()) - 1;
    // With fewer than two waypoints the table stays empty, so Length is 0 and At never reaches its
    // search.
    if (segments < 1) return;
    lengths_.reserve(static_cast<size_t>(segments * resolution_) + 1);
    lengths_.push_back(0);
    Vector3 previous = points_.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= resolution_; ++k) {
            Vector3 p = Point(s, static_cast<float>(k) / static_cast<float>(resolution_));
            lengths_.push_back(lengths_.back() + Vector3::Distance(previous, p));
            previous = p;
        }
    }
}

// Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet. The segment index must be
// valid: only its neighbours are clamped.
Vector3 CatmullRomPath::Point(int segment, float t) const {
    int last = static_cast<int>(points_.size()) - 1;
    Vector3 p0 = points_[std::max(segment - 1, 0)];
    Vector3 p1 = points_[segment];
    Vector3 p2 = points_[std::min(segment + 1, last)];
    Vector3 p3 = points_[std::min(segment + 2, last)];
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vector3 CatmullRomPath::At(float fraction) const {
    if (points_.empty()) return {};
    if (fraction >= 1 || lengths_.empty()) return points_.back();
    if (fraction <= 0 || Length() <= 0) return points_.front();
    float travelled = fraction * Length();
    // The first sample at or past the distance, and the chord that leads to it.
    auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), travelled);
    if (it == lengths_.end()) return points_.back();
    auto sample = static_cast<int>(it - lengths_.begin());
    float chord = *it - *(it - 1);
    float within = chord > 0 ? (travelled - *(it - 1)) / chord : 1;
    // Sample 0 is the start, hence the - 1. With resolution_ 10, sample 13 is segment 1, and t
    // runs from 0.2 to 0.3 as within goes from 0 to 1.
    int segment = (sample - 1) / resolution_;
    float t = (static_cast<float>((sample - 1) % resolution_) + within) / static_cast<float>(resolution_);
    return Point(segment, Mathf::Clamp01(t));
}

}  // namespace plat::detail

/*
 * Stores 0 for a NaN, infinite or negative length, so Length() is finite and never below 0.
 */
#include "platform/video/VideoClip.h"

#include <cmath>

namespace plat {

VideoClip::VideoClip(std::string name, double length)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0) {}

}  // namespace plat

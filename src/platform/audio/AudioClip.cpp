/*
 * Keeps a finite, positive length, else 0, and rounds it to microseconds: 1.5 gives 1500000.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace plat {

AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0) {}

double AudioClip::LengthMicros() const {
    return std::round(static_cast<double>(length_) * 1e6);
}

}  // namespace plat

#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/Tween.h"

// Tweens of a sound channel, beside the transform and value tweens of Tweens.h.
namespace plat::Tweens {

// The volume of a source, through its clamping (a music fade in or out).
inline Tween ToVolume(Ref<AudioSource> source, float to, float duration) {
    return detail::LerpOf<float>(
        source, [](const AudioSource& s) { return s.Volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); }, to,
        duration);
}

inline Tween ToPitch(Ref<AudioSource> source, float to, float duration) {
    return detail::LerpOf<float>(
        source, [](const AudioSource& s) { return s.Pitch(); }, [](AudioSource& s, float v) { s.SetPitch(v); }, to,
        duration);
}

}  // namespace plat::Tweens

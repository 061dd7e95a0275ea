#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/time/Time.h"

namespace plat {
namespace {

// Frame steps (1/30 s is not a whole number of microseconds) times a float speed do not land
// exactly on a clip time: within a microsecond counts as reached, so an event or an end fires in
// the frame that reaches it.
constexpr double kEpsilonMicros = 1;

// Clip times in whole microseconds, so that 0.1f means 100 ms and not a hair more.
double ToMicros(float seconds) {
    return std::isfinite(seconds) ? std::round(static_cast<double>(seconds) * 1e6) : 0.0;
}

}  // namespace

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)),
      clip_(clip ? std::move(clip) : AnimationClip::Make("", 0)),
      wrap_(clip_->Wrap()),
      lengthMicros_(ToMicros(clip_->Length())) {}

float AnimationState::Length() const {
    return clip_->Length();
}

void AnimationState::SetSpeed(float speed) {
    speed_ = std::isfinite(speed) ? speed : 0.0f;
}

float AnimationState::Time() const {
    return static_cast<float>(micros_ / 1e6);
}

void AnimationState::SetTime(float seconds) {
    micros_ = ToMicros(seconds);
    Moved();
}

float AnimationState::NormalizedTime() const {
    double length = LengthMicros();
    if (length <= 0) return ended_ ? 1.0f : 0.0f;  // a zero-length clip is at its end once played
    return static_cast<float>(micros_ / length);
}

void AnimationState::SetNormalizedTime(float normalized) {
    micros_ = std::isfinite(normalized) ? static_cast<double>(normalized) * LengthMicros() : 0.0;
    Moved();
}

void AnimationState::SetEnabled(bool enabled) {
    if (enabled)
        Begin();
    else if (playing_) {
        playing_ = false;
        ++run_;
    }
}

bool AnimationState::AtEnd() const {
    if (wrap_ == WrapMode::Loop) return false;
    return speed_ >= 0 ? micros_ >= LengthMicros() - kEpsilonMicros : micros_ <= kEpsilonMicros;
}

void AnimationState::Begin() {
    if (playing_) return;
    if (AtEnd()) micros_ = speed_ >= 0 ? 0.0 : LengthMicros();
    playing_ = true;
    ended_ = false;
    fromRest_ = true;
    beganFrame_ = plat::Time::FrameCount();
    ++run_;
}

void AnimationState::Reset() {
    playing_ = false;
    ended_ = false;
    micros_ = 0;
    fromRest_ = true;
    ++run_;
}

void AnimationState::Moved() {
    ended_ = false;
    fromRest_ = true;
    ++run_;
}

void AnimationState::Advance(double scaledMicros, std::vector<AnimationEvent>& fired) {
    // A frozen state (speed or time scale 0) stands still: not even an event at its start fires.
    if (!playing_ || scaledMicros == 0 || !std::isfinite(scaledMicros)) return;
    if (beganFrame_ == plat::Time::FrameCount()) return;
    double length = LengthMicros();
    bool loop = wrap_ == WrapMode::Loop;
    if (loop && length <= 0) return;  // nothing to cycle through
    double from = loop ? micros_ : std::clamp(micros_, 0.0, length);
    double to = from + scaledMicros;
    bool ends = false;
    if (!loop && scaledMicros >= 0 && to >= length - kEpsilonMicros) {
        to = length;
        ends = true;
    } else if (!loop && scaledMicros < 0 && to <= kEpsilonMicros) {
        to = 0;
        ends = true;
    }
    CollectEvents(from, to, fired);
    micros_ = to;
    fromRest_ = false;
    if (ends) {
        playing_ = false;
        ended_ = true;
        ++run_;
    }
}

// The events at positions in (from, to] going forward, [to, from) going backward. Right after a
// start or a jump to the clip's first position (0 forward, the end backward) that position
// counts too, so an event at 0 fires. A looping clip repeats its events each cycle.
void AnimationState::CollectEvents(double from, double to, std::vector<AnimationEvent>& fired) const {
    const auto& events = clip_->Events();
    if (events.empty()) return;
    double length = LengthMicros();
    bool loop = wrap_ == WrapMode::Loop;
    bool forward = to >= from;
    double edge = forward || loop ? 0.0 : length;
    bool closedStart = fromRest_ && std::abs(from - edge) <= kEpsilonMicros;
    double lo = forward ? from : to;
    double hi = forward ? to : from;
    auto inside = [&](double pos) {
        bool aboveLo = forward && !closedStart ? pos > lo + kEpsilonMicros : pos >= lo - kEpsilonMicros;
        bool belowHi = !forward && !closedStart ? pos < hi - kEpsilonMicros : pos <= hi + kEpsilonMicros;
        return aboveLo && belowHi;
    };
    auto firstCycle = loop ? static_cast<int64_t>(std::floor(lo / length)) - 1 : 0;
    auto lastCycle = loop ? static_cast<int64_t>(std::floor(hi / length)) + 1 : 0;
    std::vector<std::pair<double, size_t>> hits;
    for (int64_t cycle = firstCycle; cycle <= lastCycle; ++cycle)
        for (size_t i = 0; i < events.size(); ++i) {
            double at = ToMicros(events[i].Time);
            if (loop && (at < 0 || at > length)) continue;
            double pos = static_cast<double>(cycle) * length + at;
            if (inside(pos)) hits.emplace_back(pos, i);
        }
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const auto& a, const auto& b) { return forward ? a.first < b.first : a.first > b.first; });
    for (auto& hit : hits) fired.push_back(events[hit.second]);
}

}  // namespace plat

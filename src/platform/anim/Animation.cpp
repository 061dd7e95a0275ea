/*
 * Plays clips through a list of named states, of which Play leaves just one running. Each frame
 * RunPhase takes the game time and has every enabled player advance its playing states, which hand
 * back the events they crossed for delivery to the object's components. Handlers may call back
 * into the player during delivery, so Advance checks the state's run number and the player's
 * generation before each event.
 */
#include "platform/anim/Animation.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Instances.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace plat {

Animation::Animation() {
    detail::Instances<Animation>::Add(this);
}

Animation::~Animation() {
    detail::Instances<Animation>::Remove(this);
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    auto state = std::make_unique<AnimationState>(std::move(name), std::move(clip));
    // Replacing a state destroys the old one, so pointers to it from GetState or States dangle
    // afterwards.
    for (auto& s : states_)
        if (s->Name() == state->Name()) {
            // Keeps the slot so that state order stays the order of first addition.
            s = std::move(state);
            // Tells a delivery in progress in Advance that its state may be gone.
            ++generation_;
            return s.get();
        }
    states_.push_back(std::move(state));
    return states_.back().get();
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    // The name is copied out before the clip is moved; a null clip gets an empty name.
    std::string name = clip ? clip->Name() : std::string();
    return AddClip(std::move(clip), std::move(name));
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    defaultClip_ = std::move(clip);
    if (!defaultClip_) return;
    // Matched by clip, not name, so a clip already added under another name gets no second state.
    // Clearing the default leaves existing states alone.
    for (auto& s : states_)
        if (s->GetClip() == defaultClip_) return;
    AddClip(defaultClip_);
}

bool Animation::Play() {
    if (defaultClip_)
        for (auto& s : states_)
            if (s->GetClip() == defaultClip_) return Play(s->Name());
    log::Warning(fmt::format("Animation on {} has no default clip to play", Name()));
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        log::Warning(fmt::format("The animation state {} could not be played because it couldn't be found!", name));
        return false;
    }
    // The target is spared the reset because Begin ignores a state that is already playing;
    // resetting it would rewind it.
    for (auto& s : states_)
        if (s.get() != target) s->Reset();
    target->Begin();
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) s->Reset();
}

void Animation::Stop(std::string_view name) {
    if (auto* s = GetState(name)) s->Reset();
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->Enabled(); });
}

bool Animation::IsPlaying(std::string_view name) const {
    auto* s = GetState(name);
    return s && s->Enabled();
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (auto& s : states_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::States() const {
    std::vector<AnimationState*> out;
    for (auto& s : states_) out.push_back(s.get());
    return out;
}

std::vector<std::string> Animation::PlayingStates() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        if (s->Enabled()) out.push_back(s->Name());
    return out;
}

void Animation::OnDisable() {
    detail::Instances<Animation>::Disabled(this);
}

void Animation::OnEnable() {
    detail::Instances<Animation>::Enabled(this);
    // Automatic play happens once per component, so enabling it again does not restart the clip.
    // Without a default clip the flag stays unset, and a later enable can still start it.
    if (!playAutomatically_ || autoPlayed_ || !defaultClip_) return;
    autoPlayed_ = true;
    Play();
}

void Animation::Advance(int64_t gameMicros) {
    std::vector<AnimationEvent> fired;
    // Indexed because a handler may add a clip and reallocate the vector, which would break
    // iterators; the states themselves stay put on the heap.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* state = states_[i].get();
        if (!state->Enabled()) continue;
        state->Advance(static_cast<double>(gameMicros) * state->Speed(), fired);
        if (fired.empty()) continue;
        // Read after the advance, since reaching the end changes the run number too and would
        // otherwise suppress the clip's last events.
        uint64_t run = state->Run();
        uint64_t generation = generation_;
        // The generation is compared first, so a replaced and freed state is never dereferenced.
        detail::SendAnimationEvents(*this, fired, [&] { return generation_ == generation && state->Run() == run; });
        fired.clear();
    }
}

void Animation::RunPhase() {
    int64_t dt = Time::DeltaGameMicros();
    detail::Instances<Animation>::ForEachEnabled([](const Animation& a) { return !a.states_.empty(); },
                                                 [dt](Animation& a) { a.Advance(dt); });
}

}  // namespace plat

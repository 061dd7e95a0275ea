#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Component.h"
#include "platform/core/Instances.h"

namespace plat {

// The named-state clip player. States advance in the animation phase by game time x speed and
// raise their clips' events on every component of this object.
class Animation final : public Component {
  public:
    Animation();
    ~Animation() override;

    // Adds a state for the clip (named after it by default); a state of the same name is replaced.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // The default clip, which Play() and PlayAutomatically use; setting it adds its state.
    const std::shared_ptr<AnimationClip>& GetClip() const { return defaultClip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip);
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

    // Plays the state and stops the others; a state already playing goes on where it is.
    // False (with a warning) for an unknown state or no default clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Null for an unknown name.
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    AnimationState* GetState(std::string_view name) const;
    // In the order added.
    std::vector<AnimationState*> States() const;
    // Names of the playing states, in state order.
    std::vector<std::string> PlayingStates() const;

    // The animation phase: every active, enabled player advances by this frame's game time.
    static void RunPhase();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class>
    friend class detail::Instances;
    void Advance(int64_t gameMicros);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::shared_ptr<AnimationClip> defaultClip_;
    bool playAutomatically_ = true;
    detail::InstanceMark mark_;
    bool autoPlayed_ = false;
    uint64_t generation_ = 0;  // bumped when a state is replaced
};

}  // namespace plat

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/novel/ScenarioScript.h"

namespace plat {

class AudioClip;
class AudioSource;

// The visual-novel player of the "Scenario" scene. A label plays its pages in turn: a tap turns
// one page and raises InputTriggered; with auto page on, a page also turns after the script's
// autoPageSeconds of game time. After the last page the scenario has ended. Taps are read from
// the raw touches, so switching the UI event system off does not stop the story.
class NovelEngine : public Component {
  public:
    // Scripts by label, for every engine of the process (registered by the game or a fixture).
    static void RegisterScenario(std::string label, ScenarioScript script);
    static bool HasScenario(std::string_view label);
    static void ClearScenarios();

    // Starts the label from its first page. An unknown label logs an error and ends at once.
    void JumpScenario(std::string_view label);
    bool IsEndScenario() const { return ended_; }
    // Closes the ended (or running) scenario: playback stops, the end flag stays.
    void EndScenario();
    // Sets the end flag at once (skipping).
    void MarkScenarioEnded();

    bool IsAutoPage() const { return autoPage_; }
    // Turning it on gives the current page a full wait from now.
    void SetAutoPage(bool on);

    Event<>& InputTriggered() { return inputTriggered_; }
    // The page shown now, from 0.
    Event<int>& PageStarted() { return pageStarted_; }

    // Plays a sound effect through the engine's own source (group "SE"): overlapping as a
    // one-shot, or as the source's clip when it must not overlap or must loop.
    void PlaySe(std::shared_ptr<AudioClip> clip, bool overlap = true, bool loop = false);

    bool IsPlaying() const { return playing_; }
    const std::string& CurrentLabel() const { return label_; }
    // -1 when nothing plays.
    int CurrentPage() const { return playing_ ? page_ : -1; }
    // The text of the page shown, "" when nothing plays.
    std::string PageText() const;

  protected:
    void Update() override;

  private:
    void ShowPage(int page);
    Ref<AudioSource> SeSource();

    ScenarioScript script_;
    std::string label_;
    int page_ = 0;
    int64_t pageSinceMicros_ = 0;
    int64_t jumpFrame_ = -1;
    bool playing_ = false;
    bool ended_ = false;
    bool autoPage_ = false;
    Event<> inputTriggered_;
    Event<int> pageStarted_;
    Ref<AudioSource> se_;
};

}  // namespace plat

/*
 * Plays a scenario page by page and owns the source for its sound effects. JumpScenario copies the
 * registered script and shows page 0; Update then turns pages on a press or after the automatic
 * wait, and ShowPage ends the scenario once the pages run out. The scripts are shared by all
 * engines, while playback state belongs to each one.
 */
#include "platform/novel/NovelEngine.h"

#include <cmath>
#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

std::map<std::string, ScenarioScript, std::less<>>& Scripts() {
    static std::map<std::string, ScenarioScript, std::less<>> scripts;
    return scripts;
}

}  // namespace

void NovelEngine::RegisterScenario(std::string label, ScenarioScript script) {
    // Update converts this to an integer, which is undefined for NaN or infinity. With 0, auto
    // page turns a page as soon as Update checks it.
    if (!std::isfinite(script.autoPageSeconds) || script.autoPageSeconds < 0) script.autoPageSeconds = 0;
    Scripts()[std::move(label)] = std::move(script);
}

bool NovelEngine::HasScenario(std::string_view label) {
    return Scripts().find(label) != Scripts().end();
}

void NovelEngine::ClearScenarios() {
    Scripts().clear();
}

void NovelEngine::JumpScenario(std::string_view label) {
    label_ = std::string(label);
    jumpFrame_ = Time::FrameCount();
    auto it = Scripts().find(label);
    if (it == Scripts().end()) {
        // Ending at once keeps a caller that polls for the end from waiting for ever.
        log::Error("NovelEngine: scenario label \"" + label_ + "\" is not registered");
        script_ = {};
        playing_ = false;
        ended_ = true;
        return;
    }
    // A copy, so registering the label again or clearing the scripts does not disturb the running
    // scenario.
    script_ = it->second;
    ended_ = false;
    playing_ = true;
    ShowPage(0);
}

void NovelEngine::EndScenario() {
    playing_ = false;
}

void NovelEngine::MarkScenarioEnded() {
    ended_ = true;
    playing_ = false;
}

void NovelEngine::SetAutoPage(bool on) {
    // Only a change from off to on restarts the wait; setting it on repeatedly does not delay the
    // page.
    if (on && !autoPage_) pageSinceMicros_ = Time::GameMicros();
    autoPage_ = on;
}

std::string NovelEngine::PageText() const {
    return playing_ && page_ < static_cast<int>(script_.pages.size()) ? script_.pages[static_cast<size_t>(page_)] : "";
}

void NovelEngine::ShowPage(int page) {
    page_ = page;
    pageSinceMicros_ = Time::GameMicros();
    // With three pages, ShowPage(3) ends the scenario. A script without pages ends at ShowPage(0),
    // and PageStarted is not raised.
    if (page_ >= static_cast<int>(script_.pages.size())) {
        playing_ = false;
        ended_ = true;
        return;
    }
    // Raised last, so handlers see the new page and a jump they make is not overwritten here.
    pageStarted_.Invoke(page_);
}

void NovelEngine::Update() {
    // A press in the frame of the jump came before the scenario started.
    if (!playing_ || Time::FrameCount() == jumpFrame_) return;
    if (Input::GetMouseButtonDown(0)) {
        inputTriggered_.Invoke();
        // A handler may have ended the scenario, and then no page may turn.
        if (playing_) ShowPage(page_ + 1);
        // A press and an elapsed wait in the same frame turn one page, not two.
        return;
    }
    // Seconds to microseconds: 3 becomes 3,000,000. The product is made in double because float
    // holds every whole number only up to 16,777,216, under 17 seconds.
    auto wait = static_cast<int64_t>(static_cast<double>(script_.autoPageSeconds) * 1e6);
    if (autoPage_ && Time::GameMicros() - pageSinceMicros_ >= wait) ShowPage(page_ + 1);
}

Ref<AudioSource> NovelEngine::SeSource() {
    // The source is made on first use as a child object, and made again if the Ref is empty.
    if (se_) return se_;
    auto g = GameObject::Create("SoundEffect", GetTransform());
    if (!g) return {};
    se_ = g->AddComponent<AudioSource>();
    se_->SetOutputGroup("SE");
    return se_;
}

void NovelEngine::PlaySe(std::shared_ptr<AudioClip> clip, bool overlap, bool loop) {
    if (!clip || IsDestroyed()) return;
    auto source = SeSource();
    if (!source) return;
    // Looping wins over overlap, since a loop has to be the source's own clip.
    if (overlap && !loop) {
        source->PlayOneShot(std::move(clip));
        return;
    }
    // Set on each play, so an earlier looping effect does not make this one loop.
    source->SetLoop(loop);
    source->SetClip(std::move(clip));
    source->Play();
}

}  // namespace plat

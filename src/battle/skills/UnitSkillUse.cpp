/*
 * Runs a skill use from the button press to the start of its video. Play takes a snapshot of the
 * prepared objects under a new token, freezes the battle, chooses targets, pays the cost and shows
 * the cut-in and the opening, then passes on to PrepareVideo and CheckPlay. After a wait the token
 * is checked, because the unit can die or be destroyed meanwhile, and a use that is no longer
 * current is abandoned.
 */
#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/skills/SkillRoutines.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "inn/passives/PassiveManager.h"
#include "platform/async/Delay.h"
#include "platform/core/Template.h"
#include "platform/format/NumberParse.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

AssetLoader* Loader() {
    return AssetLoader::Instance().Get();
}

void SetText(const plat::Ref<plat::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// Returns an empty reference when the canvas or the child is missing, so the opening can skip that
// part instead of failing.
plat::Ref<plat::Transform> ChildOf(const plat::Ref<plat::GameObject>& go, int index) {
    if (!go || go->GetTransform()->ChildCount() <= index) return {};
    return go->GetTransform()->GetChild(index);
}

void SetActive(const plat::Ref<plat::Transform>& t, bool active) {
    if (t) t->GetGameObject()->SetActive(active);
}

// The effect line as the opening ends, before any hit.
std::string OpeningLine(int category) {
    // A category without a line here gives empty text, as does the 0 that Opening passes when
    // there is no ability row.
    switch (category) {
        case 1:
            return "攻撃力 : <color=red>0</color>%";
        case 10:
            return "回復 : <color=red>0</color>%";
        case 11:
            return "ダメージカット : <color=red>0</color>%";
        case 13:
            return "攻撃速度 : <color=red>0</color>%";
        case 19:
            return "勝利ダメージ : <color=red>0</color>%";
        case 20:
            return "勝利時80%の確率でダメージ : <color=red>0</color>% Up";
        case 2001:
            return "10連続Hit x <color=red>0</color>%";
        default:
            return {};
    }
}

}  // namespace

// Waits and then tests whether the use is still current. On false the cleanup has already been
// done, so callers must return at once and not abandon the use again.
plat::Task<bool> UnitSkill_1::Hold(const Use& use, int ms) {
    co_await plat::Delay(ms);
    if (Alive(use)) co_return true;
    AbandonUse(use);
    co_return false;
}

plat::Task<> UnitSkill_1::Play() {
    // Preparation runs detached after the previous use, so a quick second use may arrive before it
    // has finished.
    if (initRunning_) {
        auto prepared = [this] { return !initRunning_; };
        co_await plat::WaitUntil(prepared);
    }
    if (initFailed_ || !go || !manager) {
        plat::log::Error(fmt::format("The skill of unit {} is not prepared; the use is dropped",
                                     unit && unit->UnitData ? unit->UnitData->UnitID : 0));
        if (unit) unit->IsSkillActive = false;
        // Preparation is started again so that a later use can work, although this one is dropped.
        StartInit();
        co_return;
    }
    auto battle = BattleManager::Instance();
    auto units = UnitManager::Instance();
    Use use;
    // The new number makes callbacks and waits that still carry an older token give up.
    use.token = ++token_;
    use.go = go;
    use.cutin = cutin;
    use.video = videoPlayer;
    use.file = file_;
    // The member copy receives later changes, such as videoError and musicPaused; the local one
    // stays as it was here.
    use_ = use;

    battle->StateChange(BattleState::SkillActivation);
    units->UnitSkillSelectTargets.clear();
    TrainerSkillSelectTargets.clear();
    BossSkillSelectTargets.clear();
    Freeze(true);
    // The speed is saved before it is forced to 1, because Restore and AbandonUse put this value
    // back.
    TempTimeScale = plat::Time::TimeScale();
    plat::Time::SetTimeScale(1.0f);
    // Effect strength is the rate times this count, so a leftover combo would carry over into the
    // new skill.
    manager->ComboCount = 0;
    manager->Score = 0.0f;
    SetText(manager->ComboText, "");
    SetText(manager->ScoreText, "0");
    SetText(manager->KoukaText, "");

    co_await ChooseTargets();
    if (!Alive(use)) co_return AbandonUse(use);
    // The cost is taken after the targets are chosen, so a use cut short during the choice costs
    // nothing.
    if (units->SkillGuage)
        units->SkillGuage->SetValue(units->SkillGuage->Value() - static_cast<float>(skillData->Cost));

    if (use.cutin) use.cutin->SetActive(true);
    if (!co_await Hold(use, 2167)) co_return;
    if (use.cutin) use.cutin->SetActive(false);

    if (auto* loader = Loader()) {
        auto drop = co_await loader->Load<plat::Template>(kDropItem);
        // Loading may outlast the unit, so the check comes before the item is placed under its
        // transform.
        if (!Alive(use)) co_return AbandonUse(use);
        auto item = plat::Instantiate(*drop, GetTransform());
        item->GetTransform()->SetLocalPosition({0.0f, 175.0f, 0.0f});
        if (auto fx = item->GetComponent<plat::ParticleSystem>()) fx->Play();
        dropItem_ = item;
    }
    if (!co_await Hold(use, 500)) co_return;

    ShowPanels(false);
    use.go->SetActive(true);
    Opening(use);
    // Opening does not wait for its animation. The 1800 ms here match its steps of 0.5, 0.5 and
    // 0.8 seconds, so a change to one needs a change to the other.
    if (!co_await Hold(use, 1800)) co_return;

    if (use.cutin) use.cutin->SetActive(false);
    if (!co_await Hold(use, 200)) co_return;
    if (use.cutin && Loader()) Loader()->ReleaseInstance(use.cutin);
    // A new preparation may already have stored the next cut-in in the member, which must then be
    // kept.
    if (cutin == use.cutin) cutin = {};

    co_await PrepareVideo();
    if (!Alive(use)) co_return AbandonUse(use);
    co_await CheckPlay();
}

void UnitSkill_1::Opening(const Use& use) {
    auto lane = ChildOf(use.go, 1);
    auto sequence = plat::Tweens::NewSequence();
    if (dropItem_)
        sequence.Append(plat::Tweens::LocalMove(dropItem_->GetTransform(), {212.0f, 585.0f, 0.0f}, 0.5f));
    else
        sequence.AppendInterval(0.5f);
    sequence.Append(plat::Tweens::ScaleY(use.go->GetTransform(), 1.0f, 0.5f));
    plat::Ref<UnitSkill_1> self(this);
    // The callbacks run after this method has returned, so they hold their own copy of the use and
    // check it first.
    const Use copy = use;
    sequence.AppendCallback([self, copy] {
        if (self && self->Alive(copy)) self->ShowLane(copy).Forget();
    });
    if (lane)
        sequence.Append(plat::Tweens::Scale(lane, 1.0f, 0.8f).SetEase(plat::Ease::InOutElastic));
    else
        sequence.AppendInterval(0.8f);
    sequence.AppendCallback([self, copy] {
        if (!self || !self->Alive(copy)) return;
        const int category = self->abilityData ? self->abilityData->Category : 0;
        SetText(self->manager->KoukaText, OpeningLine(category));
        if (self->SpeedButton) self->SpeedButton->GetGameObject()->SetActive(true);
    });
    // The sequence is tied to the canvas, so destroying the canvas also ends the opening.
    sequence.SetLink(use.go);
}

plat::Task<> UnitSkill_1::ShowLane(Use use) {
    auto lane = ChildOf(use.go, 1);
    SetActive(lane, true);
    // The lane starts growing as this runs and takes 0.8 seconds, so its two children appear
    // shortly before it reaches full size.
    co_await plat::Delay(700);
    if (!Alive(use) || !lane) co_return;
    if (lane->ChildCount() > 1) {
        SetActive(lane->GetChild(0), true);
        SetActive(lane->GetChild(1), true);
    }
}

// Prepares and starts the video, giving up after kGiveUpMs. A failure does not end the use: it
// sets videoError, and CheckPlay then goes on to the effect without a video.
plat::Task<> UnitSkill_1::PrepareVideo() {
    const uint64_t token = use_.token;
    if (skillAlphaMask) skillAlphaMask->SetEnabled(true);
    auto video = use_.video;
    video->SetPlaybackSpeed(1.0f);
    plat::Ref<UnitSkill_1> self(this);
    auto id = video->ErrorReceived().Add([self, token](plat::Ref<plat::VideoPlayer>, const std::string& message) {
        // An error that arrives late, after another use has begun, must not mark that use's video
        // as broken.
        if (!self || self->use_.token != token) return;
        self->use_.videoError = true;
        plat::log::Error("Skill video error: " + message);
    });
    video->Prepare();
    const int64_t start = plat::Time::GameMicros();
    while (!video->IsPrepared() && !use_.videoError && plat::Time::GameMicros() - start < kGiveUpMs * 1000LL) {
        co_await plat::Delay(10);
        // The component, the use or the player may have gone during the delay, so nothing of them
        // is touched until this has passed.
        if (!self || self->use_.token != token || !video) co_return;
    }
    video->ErrorReceived().Remove(id);
    if (!video->IsPrepared() && !use_.videoError) {
        plat::log::Error("The skill video " + use_.file + " did not prepare in time; the use goes on without it");
        use_.videoError = true;
    }
    if (!use_.videoError) video->Play();
    if (auto sound = SoundManager::Instance()) {
        sound->PauseBGM();
        // Recorded so that music is resumed only if this use paused it. CheckPlay copies use_
        // after this point and so carries the flag to Restore.
        use_.musicPaused = true;
    }
}

/*
 * Runs one use of a unit's skill on a canvas and cut-in prepared beforehand. Init builds them;
 * Play has the targets chosen, charges the gauge, runs the opening and starts the video; CheckPlay
 * then follows the video, starts the rhythm game, applies the buff and calls Finish, which begins
 * preparing the next use. A use carries a token, and raising token_ makes it stale, so the token
 * has to be compared again after a wait. What differs between the skills is read from the kMembers
 * table.
 */
#include "battle/skills/EarlierUnitSkill.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/UnitManager.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

using K = EarlierUnitSkill::Kind;
using O = EarlierUnitSkill::Opening;
using E = EarlierUnitSkill::Ending;

// kind, name, canvas, video under face, opening, cut-in ms, ending, SE 14, points moved, panels hidden,
// alpha mask, combo label.
const std::vector<EarlierUnitSkill::Member> kMembers = {
    {K::KelvoSkill1, "KelvoSkill1", "TempSkill/KelvoSkill1Canvas", false, O::Zoom, 2500, E::ZoomReturn, false, false,
     false, false, "0"},
    {K::QuimbelSkill1, "QuimbelSkill1", "TempSkill/QuimbelSkill1Canvas", false, O::Zoom, 2500, E::ZoomReturn, false,
     false, false, false, "0"},
    {K::TaviskoSkill1, "TaviskoSkill1", "TempSkill/TaviskoSkill1Canvas", false, O::Zoom, 2500, E::ZoomReturn, true,
     false, false, false, "0"},
    {K::SampleSkill1, "SampleSkill1", "TempSkill/SampleSkillCanvas", false, O::EffectRise, 2167, E::ZoomReturn, false,
     true, false, false, "0"},
    {K::SampleSkill2, "SampleSkill2", "TempSkill/SampleSkill2Canvas", false, O::CameraSweep, 2167, E::ZoomReturn, false,
     true, true, false, "0"},
    {K::SampleSkill3, "SampleSkill3", "TempSkill/SampleSkill3Canvas", false, O::Rise, 2167, E::ZoomReturn, false, true,
     true, false, "0"},
    {K::SampleSkill4, "SampleSkill4", "TempSkill/SampleSkill4Canvas", false, O::Rise, 2167, E::ZoomReturn, false, true,
     true, false, "0"},
    {K::SampleSkill5, "SampleSkill5", "TempSkill/SampleSkill5Canvas", true, O::Panel, 2167, E::PanelClose, false, false,
     true, true, ""},
    {K::SampleSkill6, "SampleSkill6", "TempSkill/SampleSkill6Canvas", true, O::Panel, 2167, E::PanelClose, false, false,
     true, true, ""},
    {K::SampleSkill7, "SampleSkill7", "", true, O::Panel, 2167, E::PanelClose, false, false, true, true, ""},
};

// Throws instead of returning null, so a canvas with the wrong layout fails the preparation with
// the missing index in the log.
plat::Ref<plat::Transform> Child(const plat::Ref<plat::Transform>& t, int index) {
    if (!t || t->ChildCount() <= index)
        throw plat::InvalidOperationError(fmt::format("No skill canvas child {}", index));
    return t->GetChild(index);
}

void SetText(const plat::Ref<plat::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// A missing battle manager counts as ended, so late cleanup does not touch a battle that is gone.
bool Ended() {
    auto battle = BattleManager::Instance();
    return !battle || IsBattleEnded(battle->CurrentState());
}

}  // namespace

const std::vector<EarlierUnitSkill::Member>& EarlierUnitSkill::Members() {
    return kMembers;
}

const EarlierUnitSkill::Member& EarlierUnitSkill::Of(Kind kind) {
    // The enum value is the index, so the table rows must stay in the order of Kind.
    return kMembers[static_cast<size_t>(kind)];
}

void EarlierUnitSkill::InstallMaker(Kind kind) {
    UnitSkillMaker::Register([kind](plat::GameObject& unitObject) -> plat::Ref<IUnitSkill> {
        // The rhythm game has to be on the unit object by the time Init runs, because InitSteps
        // throws without it. One that is already there is reused.
        if (!unitObject.GetComponent<TaviskoSkillManager>()) unitObject.AddComponent<TaviskoSkillManager>();
        auto skill = unitObject.AddComponent<EarlierUnitSkill>();
        skill->kind = kind;
        return skill;
    });
}

std::string EarlierUnitSkill::UnitName() const {
    return fmt::format("{} of unit {}", member().name, unit && unit->UnitData ? unit->UnitData->UnitID : 0);
}

// The skill id argument is ignored: InitSteps reads the skill row from the unit. The two flags
// tell Play whether to wait for the preparation or to give up on it.
plat::Task<> EarlierUnitSkill::Init(plat::Ref<UnitController> owner, int) {
    unit = owner;
    initRunning_ = true;
    initFailed_ = false;
    try {
        co_await InitSteps();
    } catch (const std::exception& e) {
        // Cleared before the rethrow as well, or a Play waiting on this flag would never wake up
        // to see the failure.
        initRunning_ = false;
        initFailed_ = true;
        plat::log::Error(fmt::format("The skill {} cannot be prepared: {}", UnitName(), e.what()));
        throw;
    }
    initRunning_ = false;
}

plat::Task<> EarlierUnitSkill::InitLogged() {
    try {
        co_await Init(unit, skillData ? skillData->SkillID : 0);
    } catch (...) {
        // Logged by Init; the next Play finds it failed.
    }
}

void EarlierUnitSkill::StartInit() {
    InitLogged().Forget();
}

// Builds everything one use needs. go is set before the cut-in has loaded, so a non-null go does
// not mean the skill is ready; Play waits for initRunning_ to clear first.
plat::Task<> EarlierUnitSkill::InitSteps() {
    const Member& m = member();
    skillData = unit->UnitSkillData;
    if (!skillData) throw plat::InvalidOperationError("The unit has no skill row");
    abilityData = ClientAbilityData::Instance()->Find(skillData->AbilityID);
    manager = GetGameObject()->GetComponent<TaviskoSkillManager>();
    if (!manager) throw plat::InvalidOperationError("The unit has no rhythm game");
    // Left by an earlier failed preparation.
    if (go) plat::Destroy(go);
    if (cutin)
        if (auto* loader = AssetLoader::Instance().Get()) loader->ReleaseInstance(cutin);
    // Emptied before anything below can throw, so a failed preparation does not leave references
    // to objects already given up.
    go = {};
    cutin = {};

    // An empty canvas name takes the path from the skill row: an Arg1 of "Foo" loads
    // "TempSkill/Foo".
    const std::string path = *m.canvas ? std::string(m.canvas) : "TempSkill/" + skillData->Arg1;
    auto canvas = plat::assets::Resources::Load<plat::Template>(path);
    if (!canvas) throw plat::InvalidOperationError("No resource " + path);
    auto parent = plat::GameObject::Find(BattleManager::kBattleCanvas);
    go = plat::Instantiate(*canvas, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
    if (m.alphaMask) {
        auto mask = plat::GameObject::Find(UnitSkill_1::kAlphaMask);
        skillAlphaMask = mask ? mask->GetComponent<plat::Image>() : plat::Ref<plat::Image>();
    }

    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    cutin = co_await loader->LoadInstantiate(skillData->Cutin);
    auto display = Child(go->GetTransform(), 0);
    if (m.videoUnderFace) display = Child(display, 1);
    screen = display->GetGameObject()->GetComponent<plat::RawImage>();
    videoPlayer = display->GetGameObject()->GetComponent<plat::VideoPlayer>();
    if (!videoPlayer) throw plat::InvalidOperationError("The skill canvas has no video player");

    co_await manager->Initialize(unit, go->GetTransform());
    if (m.movesPoints) {
        // Both points get the same height, -555, with x going from -542 at the spawn point to 231
        // at the beat point, 773 units apart.
        if (manager->BeatPoint) manager->BeatPoint->SetLocalPosition({kBeatPoint[0], kBeatPoint[1], kBeatPoint[2]});
        if (manager->SpawnPoint)
            manager->SpawnPoint->SetLocalPosition({kSpawnPoint[0], kSpawnPoint[1], kSpawnPoint[2]});
    }
}

// On false AbandonUse has already run, so the caller has to return at once and must not clean up
// again.
plat::Task<bool> EarlierUnitSkill::Hold(const Use& use, int ms) {
    co_await plat::Delay(ms);
    if (Alive(use)) co_return true;
    AbandonUse(use);
    co_return false;
}

plat::Task<> EarlierUnitSkill::Play() {
    if (initRunning_) {
        auto prepared = [this] { return !initRunning_; };
        // The wait ends on success and on failure alike; the check below tells them apart.
        co_await plat::WaitUntil(prepared);
    }
    if (initFailed_ || !go || !manager) {
        plat::log::Error(fmt::format("The skill {} is not prepared; the use is dropped", UnitName()));
        if (unit) unit->IsSkillActive = false;
        // This use is lost, but preparing again gives a later Play a chance to succeed.
        StartInit();
        co_return;
    }
    // The use keeps its own references, because DeadFinish can start a new preparation that
    // replaces the members while this use is still waiting.
    Use use;
    // Taking a new token also makes an earlier use that is still waiting stale. The first use gets
    // 1.
    use.token = ++token_;
    use.go = go;
    use.cutin = cutin;
    use.video = videoPlayer;
    // CheckPlay takes no arguments and picks the use up from here, so this must be set before it
    // starts.
    use_ = use;
    bool failed = false;
    try {
        auto battle = BattleManager::Instance();
        auto units = UnitManager::Instance();
        battle->StateChange(BattleState::SkillActivation);
        units->UnitSkillSelectTargets.clear();
        enemies = {};
        // From here on the battle is held, so the paths out of a use have to go through Finish or
        // AbandonUse to release it.
        SkillSteps::Freeze(true);
        manager->ComboCount = 0;
        manager->Score = 0.0f;
        SetText(manager->ComboText, member().comboText);
        SetText(manager->ScoreText, "0");
        SetText(manager->KoukaText, "");

        co_await SkillSteps::ChooseTargets(skillData->Target, unit, enemies);
        if (!Alive(use)) co_return AbandonUse(use);
        // Charged after the choice and the token check, so a use cut short while choosing costs
        // nothing. A gauge at 8 with a cost of 3 drops to 5.
        if (units->SkillGuage)
            units->SkillGuage->SetValue(units->SkillGuage->Value() - static_cast<float>(skillData->Cost));
        if (!co_await RunOpening(use)) co_return;
        use.video->Play();
        // Not awaited: Play returns while the video is running, and CheckPlay brings the use to
        // its end.
        CheckPlay().Forget();
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The skill {} failed: {}", UnitName(), e.what()));
        failed = true;
    }
    // A failed use still has to be finished, or the battle would stay frozen in SkillActivation.
    if (failed && Alive(use)) Finish(use);
}

// Polls the video every 100 ms, first until it starts and then until it stops. The rhythm game
// starts after the video reports playing, so a slow start delays the notes too.
plat::Task<> EarlierUnitSkill::CheckPlay() {
    // Copied at once, since a later Play overwrites use_.
    const Use use = use_;
    try {
        auto video = use.video;
        const int64_t start = plat::Time::GameMicros();
        while (!video || !video->IsPlaying()) {
            // The clock is in microseconds and the limit in milliseconds: a limit of 3000 would be
            // compared as 3,000,000. LL keeps the product in 64 bits.
            if (plat::Time::GameMicros() - start >= UnitSkill_1::kGiveUpMs * 1000LL)
                throw plat::InvalidOperationError("the skill video did not start");
            if (!co_await Hold(use, 100)) co_return;
        }
        manager->Play();
        while (video && video->IsPlaying())
            if (!co_await Hold(use, 100)) co_return;
        plat::log::Info("Video Finish");
        if (manager->KoukaText) {
            // Kept in a local: a temporary tween across a suspension trips the compiler.
            auto shrink = plat::Tweens::Scale(manager->KoukaText->GetTransform(), 0.0f, 0.4f);
            shrink.SetEase(plat::Ease::OutBack).SetLink(manager->KoukaText->GetGameObject());
        }
        // As long as the 0.4 s shrink above, so the effect line is gone before the closing starts.
        if (!co_await Hold(use, 400)) co_return;
        Closing(use);
        if (!co_await Hold(use, 500)) co_return;
        use.go->SetActive(false);
        ApplyBuff();
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The ending of skill {} failed: {}", UnitName(), e.what()));
    }
    // An exception lands here without a token check, so it is made now. The paths where Hold
    // returned false have already left, so the use is not abandoned twice.
    if (!Alive(use)) co_return AbandonUse(use);
    Finish(use);
}

// The amount is factor times rarity rate times combo: a factor of 1.5, a rate of 0.02 and a combo
// of 30 give 0.9. A Target up to 10 buffs the chosen units, 11 to 20 the chosen bosses and
// trainers, and a higher one nobody. A combo of 0, or a target without data, still calls Add, with
// an amount of 0.
void EarlierUnitSkill::ApplyBuff() {
    const float factor = SkillSteps::FullComboFactor(*unit, *manager);
    const int id = abilityData ? abilityData->AbilityID : skillData->AbilityID;
    const float combo = static_cast<float>(manager->ComboCount);
    if (skillData->Target <= 10) {
        for (auto& target : UnitManager::Instance()->UnitSkillSelectTargets)
            if (target)
                BuffManager::Add(*target, id,
                                 factor * (GetRate(target->UnitData ? target->UnitData->Rarerity : 0) * combo));
    } else if (skillData->Target <= 20) {
        for (auto& boss : enemies.bosses)
            if (boss)
                BuffManager::Add(*boss, id, factor * (GetRate(boss->BossData ? boss->BossData->Rarerity : 0) * combo),
                                 false);
        for (auto& trainer : enemies.trainers)
            if (trainer)
                BuffManager::Add(*trainer, id,
                                 factor * (GetRate(trainer->TrainerData ? trainer->TrainerData->Rarerity : 0) * combo));
    }
}

// Ends a use that is still current. Callers compare the token first, because the panels, mask and
// rhythm game touched here are shared with the next use.
void EarlierUnitSkill::Finish(const Use& use) {
    if (auto units = UnitManager::Instance()) units->SkillFinishEffect();
    if (member().hidesPanels) SkillSteps::ShowPanels(hiddenPanels_);
    if (unit) unit->IsSkillActive = false;
    if (manager) manager->Stop();
    if (use.cutin) ReleaseCutin(use);
    if (use.go) plat::Destroy(use.go);
    // Must come before StartInit: InitSteps destroys whatever go still holds.
    if (go == use.go) go = {};
    if (member().alphaMask && skillAlphaMask) skillAlphaMask->SetEnabled(false);
    // A canvas serves one use, so the next one is built right away.
    StartInit();
    SkillSteps::Freeze(false);
    auto battle = BattleManager::Instance();
    // The state is stepped back only if it is still the one Play set; a battle that has moved on
    // keeps its new state.
    if (battle && battle->CurrentState() == BattleState::SkillActivation) battle->StateBack();
}

// A use cut short: the new canvas and cut-in belong to the next use; this one only gives the battle back
// what it took, unless the battle has ended meanwhile.
void EarlierUnitSkill::AbandonUse(const Use& use) {
    plat::log::Info(fmt::format("The skill {} was cut short", UnitName()));
    if (use.cutin) ReleaseCutin(use);
    if (auto units = UnitManager::Instance()) units->IsUnitSkillSelect = false;
    // Once go is filled again, the rhythm game may already be set up for the new canvas, so it is
    // stopped only while there is none.
    if (manager && manager->isPlaying && !go) manager->Stop();
    auto battle = BattleManager::Instance();
    if (battle && battle->CurrentState() == BattleState::SkillActivation) battle->StateBack();
    if (Ended()) return;
    SkillSteps::ShowPanels(hiddenPanels_);
    if (member().alphaMask && skillAlphaMask) skillAlphaMask->SetEnabled(false);
    SkillSteps::Freeze(false);
}

void EarlierUnitSkill::ReleaseCutin(const Use& use) {
    if (!use.cutin) return;
    use.cutin->SetActive(false);
    if (auto* loader = AssetLoader::Instance().Get()) loader->ReleaseInstance(use.cutin);
    // A newer preparation may have put its own cut-in here, which must stay.
    if (cutin == use.cutin) cutin = {};
}

void EarlierUnitSkill::DeadFinish() {
    ++token_;  // the running use stops at its next wait
    if (go) plat::Destroy(go);
    go = {};
    // Prepares whatever skill sits in the unit's slot, which need not be this component. One of
    // this type goes through StartInit, where a failure is logged and swallowed.
    if (unit && unit->UnitSkill) {
        if (auto* again = dynamic_cast<EarlierUnitSkill*>(unit->UnitSkill.Get()))
            again->StartInit();
        else
            unit->UnitSkill->Init(unit, skillData ? skillData->SkillID : 0).Forget();
    }
    if (unit) unit->IsSkillActive = false;
}

plat::Task<> EarlierUnitSkill::AbilityPlay() {
    if (unit && abilityData) BuffManager::Add(*unit, abilityData->AbilityID);
    co_return;
}

// Rarities 7, 5 and 3 take the SSR, SR and R rates of the skill row. Any other value gives 0,
// which makes the whole buff amount 0.
float EarlierUnitSkill::GetRate(int rarerity) const {
    if (!skillData) return 0.0f;
    if (rarerity == 7) return skillData->SSR;
    if (rarerity == 5) return skillData->SR;
    if (rarerity == 3) return skillData->R;
    return 0.0f;
}

plat::Task<> EarlierUnitSkill::ClipWait() {
    co_await plat::Delay(2500);
}

void EarlierUnitSkill::OnDestroy() {
    // Makes a waiting use stale, as in DeadFinish, but starts no new preparation.
    ++token_;
    if (go) plat::Destroy(go);
    if (cutin) plat::Destroy(cutin);
}

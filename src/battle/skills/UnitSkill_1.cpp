/*
 * Prepares a unit's skill ahead of its use and tears it down again. Init builds the canvas, loads
 * the cut-in, writes the video to a local file and sets up the rhythm game, so that Play can start
 * without loading these. A preparation serves one use, and StartInit begins the next after a use,
 * a failure or a death. The flags initRunning_ and initFailed_ tell Play whether to wait or to
 * drop the use, and token_ stops a use that has been overtaken.
 */
#include "battle/skills/UnitSkill_1.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/skills/SkillSteps.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "inn/passives/PassiveManager.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TextAsset.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"
#include "platform/ui/Sprite.h"

namespace {

using plat::storage::AppData;

AssetLoader& Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    return *loader;
}

// Throws when a child is missing, because the canvas cannot work without these parts; Init turns
// that into a failed preparation.
plat::Ref<plat::Transform> Child(const plat::Ref<plat::Transform>& t, int index) {
    if (!t || t->ChildCount() <= index)
        throw plat::InvalidOperationError(fmt::format("No skill canvas child {}", index));
    return t->GetChild(index);
}

void ShowSprite(const plat::Ref<plat::Image>& image, std::string_view path) {
    if (!image) return;
    auto sprite = plat::assets::Resources::Load<plat::Sprite>(path);
    if (!sprite) plat::log::Error("The speed sprite \"" + std::string(path) + "\" is not packaged");
    image->SetSprite(sprite);
}

}  // namespace

void UnitSkill_1::InstallMaker() {
    UnitSkillMaker::Register([](plat::GameObject& unitObject) -> plat::Ref<IUnitSkill> {
        // The rhythm game has to be on the object before the skill prepares itself, since
        // InitSteps looks it up there and fails without it.
        if (!unitObject.GetComponent<TaviskoSkillManager>()) unitObject.AddComponent<TaviskoSkillManager>();
        return unitObject.AddComponent<UnitSkill_1>();
    });
}

bool UnitSkill_1::IsBossBattle() const {
    return SkillSteps::IsBossBattle();
}

// The unit's place in the mission goes into the name, so two units with the same video have
// separate files and one can delete its own. The second unit with Arg3 "abc" gets "abc_2.mp4", and
// a unit outside the mission gets slot 0.
std::string UnitSkill_1::VideoFileName() const {
    int slot = 0;
    for (size_t i = 0; i < UserManager::MissionUnitData.size(); ++i)
        if (unit && UserManager::MissionUnitData[i] == unit->battleUnitData) slot = static_cast<int>(i) + 1;
    return AppData::SafeFileName(skillData->Arg3 + "_" + std::to_string(slot)) + ".mp4";
}

plat::Task<> UnitSkill_1::Init(plat::Ref<UnitController> owner, int) {
    unit = owner;
    // Set before the first wait, so a Play that comes in during preparation waits for it.
    initRunning_ = true;
    initFailed_ = false;
    try {
        co_await InitSteps();
    } catch (const std::exception& e) {
        initRunning_ = false;
        initFailed_ = true;
        plat::log::Error(fmt::format("The skill of unit {} cannot be prepared: {}",
                                     unit && unit->UnitData ? unit->UnitData->UnitID : 0, e.what()));
        // Passed on for callers that await Init directly; InitLogged swallows it for the detached
        // ones.
        throw;
    }
    initRunning_ = false;
}

plat::Task<> UnitSkill_1::InitLogged() {
    try {
        co_await Init(unit, skillData ? skillData->SkillID : 0);
    } catch (...) {
        // Logged by Init; the next Play finds it failed.
    }
}

void UnitSkill_1::StartInit() {
    InitLogged().Forget();
}

plat::Task<> UnitSkill_1::InitSteps() {
    skillData = unit->UnitSkillData;
    if (!skillData) throw plat::InvalidOperationError("The unit has no skill row");
    abilityData = ClientAbilityData::Instance()->Find(skillData->AbilityID);
    manager = GetGameObject()->GetComponent<TaviskoSkillManager>();
    if (!manager) throw plat::InvalidOperationError("The unit has no rhythm game");
    // Left by an earlier failed preparation.
    if (go) plat::Destroy(go);
    if (cutin) Loader().ReleaseInstance(cutin);
    // Both are emptied before anything new is created, so an error below cannot leave references
    // to destroyed objects.
    go = {};
    cutin = {};

    auto canvas = plat::assets::Resources::Load<plat::Template>(kCanvas);
    if (!canvas) throw plat::InvalidOperationError(std::string("No resource ") + kCanvas);
    auto parent = plat::GameObject::Find(BattleManager::kBattleCanvas);
    go = plat::Instantiate(*canvas, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
    auto face = Child(go->GetTransform(), 0);
    auto speed = Child(face, 3);
    SpeedButton = speed->GetGameObject()->GetComponent<plat::Button>();
    SpeedButtonImage = speed->GetGameObject()->GetComponent<plat::Image>();
    // The canvas is new, so its button has to be given the sprite for the current speed. A scale
    // other than 1, 2 or 3 leaves the sprite it came with.
    const float scale = plat::Time::TimeScale();
    if (scale == 1.0f) ShowSprite(SpeedButtonImage, BattleManager::kSpeed1Sprite);
    if (scale == 2.0f) ShowSprite(SpeedButtonImage, BattleManager::kSpeed2Sprite);
    if (scale == 3.0f) ShowSprite(SpeedButtonImage, "Scene/Battle/Battle_Header_Speed3");
    if (SpeedButton) {
        // The listener holds a reference that it can test, because the button may outlast this
        // component.
        plat::Ref<UnitSkill_1> self(this);
        SpeedButton->Clicked().AddListener([self] {
            if (self) self->OnSpeedPressed();
        });
    }
    auto mask = plat::GameObject::Find(kAlphaMask);
    skillAlphaMask = mask ? mask->GetComponent<plat::Image>() : plat::Ref<plat::Image>();

    cutin = co_await Loader().LoadInstantiate(skillData->Cutin);
    auto display = Child(face, 1)->GetGameObject();
    screen = display->GetComponent<plat::RawImage>();
    videoPlayer = display->GetComponent<plat::VideoPlayer>();
    if (!videoPlayer) throw plat::InvalidOperationError("The skill canvas has no video player");

    // One source for the video's sound per unit, kept across uses.
    if (!audio_) audio_ = GetGameObject()->AddComponent<plat::AudioSource>();
    auto sound = SoundManager::Instance();
    // The skill video follows the GachaBGM volume setting, or plays at full volume without a sound
    // manager.
    const float volume = sound ? sound->volume.GachaBGM : 1.0f;
    audio_->SetVolume(volume);
    videoPlayer->SetDirectAudioVolume(0, volume);
    videoPlayer->SetAudioOutputMode(plat::VideoAudioOutputMode::AudioSource);
    videoPlayer->EnableAudioTrack(0, true);
    videoPlayer->SetTargetAudioSource(0, audio_);

    auto bytes = co_await Loader().Load<plat::TextAsset>(skillData->Arg3);
    file_ = VideoFileName();
    try {
        // The player reads from a file path, so the bytes have to be on disk before SetUrl. They
        // are released on failure as well as on success.
        AppData::WriteAllBytes(file_, bytes->Bytes());
    } catch (...) {
        Loader().Release(bytes);
        throw;
    }
    path = AppData::FullPath(file_).string();
    videoPlayer->SetUrl(path);
    Loader().Release(bytes);

    // This comes last because the rhythm game is set up on the finished canvas, and initRunning_
    // stays true until it is done.
    co_await manager->Initialize(unit, go->GetTransform());
}

// Ends the running use when the unit dies and at once prepares a fresh one. The use itself notices
// the changed token after its current wait and then gives the battle back through AbandonUse.
void UnitSkill_1::DeadFinish() {
    ++token_;  // the running use stops at its next wait
    if (go) plat::Destroy(go);
    go = {};
    if (unit && unit->UnitSkill) {
        // This class goes through StartInit, which catches and logs errors; another skill type
        // only offers the general Init.
        if (auto* again = dynamic_cast<UnitSkill_1*>(unit->UnitSkill.Get()))
            again->StartInit();
        else
            unit->UnitSkill->Init(unit, skillData ? skillData->SkillID : 0).Forget();
    }
    if (unit) unit->IsSkillActive = false;
}

plat::Task<> UnitSkill_1::AbilityPlay() {
    if (unit && abilityData) BuffManager::Add(*unit, abilityData->AbilityID);
    co_return;
}

// Picks the row's rate by rarity and scales it by the passive bonus: an SR rate of 2.0 with a
// bonus of 1.5 gives 3.0 for rarity 5. Without a skill row, or for a rarity other than 3, 5 and 7,
// the rate is 0.
float UnitSkill_1::GetRate(int rarerity) const {
    if (!skillData) return 0.0f;
    auto passives = PassiveManager::Instance();
    const float k = passives ? passives->SkillValueRateUp() : 1.0f;
    if (rarerity == 7) return skillData->SSR * k;
    if (rarerity == 5) return skillData->SR * k;
    if (rarerity == 3) return skillData->R * k;
    return 0.0f;
}

plat::Task<> UnitSkill_1::ClipWait() {
    co_await plat::Delay(2500);
}

// As wired, the battle's speed changes only in Ready and Play, so during a use a press swaps the sprite.
void UnitSkill_1::OnSpeedPressed() {
    // Read before SpeedChange, because the sprite is chosen from the speed at the moment of the
    // press: from 1 it goes to the second sprite, from anything else to the first.
    const float before = plat::Time::TimeScale();
    if (auto battle = BattleManager::Instance()) battle->SpeedChange();
    ShowSprite(SpeedButtonImage, before != 1.0f ? BattleManager::kSpeed1Sprite : BattleManager::kSpeed2Sprite);
    // The video takes the scale that is really in force, so it keeps its speed when the battle
    // refuses the change.
    if (videoPlayer) videoPlayer->SetPlaybackSpeed(plat::Time::TimeScale());
}

void UnitSkill_1::OnDestroy() {
    // A use still waiting must find itself out of date before the objects it works with are
    // destroyed.
    ++token_;
    if (go) plat::Destroy(go);
    if (cutin) plat::Destroy(cutin);
}

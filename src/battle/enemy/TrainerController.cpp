/*
 * Builds a trainer enemy from its sortie entry and takes its figure down again. Initialize runs in
 * a fixed order: rows and stats first, then voices and AI, which receive the trainer, then the
 * icon and HP display, and last the 3D figure with its animation timing and finishing effects.
 * Missing sortie or master data throws, while a trainer destroyed during a load ends the work
 * quietly at the next check. The loaded template and the figure made from it are kept apart,
 * because OnDestroy has to give back both.
 */
#include "battle/enemy/TrainerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/BattleManager.h"
#include "battle/enemy/TrainerLevel.h"
#include "battle/enemy/TrainerSound.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/base/Error.h"
#include "platform/base/Quaternion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

// False means that a row is missing. TrainerData, and Level if the enemy row exists, are already
// replaced by then, but the stats keep their old values.
bool TrainerController::ApplyStats(MasterRef<ClientEnemyData::Data> enemy) {
    TrainerData = enemy;
    if (!enemy) return false;
    Level = enemy->Level;
    BaseTrainerData = ClientEnemyBaseStatusData::Instance()->Find(enemy->BaseStatusID);
    LevelTrainerData = ClientEnemyLevelStatusData::Instance()->Find(enemy->LevelStatusID);
    if (!BaseTrainerData || !LevelTrainerData) return false;
    const TrainerStats stats = ScaleTrainerStats(*BaseTrainerData, *LevelTrainerData, Level);
    Attack = stats.Attack;
    Hp = stats.Hp;
    HpMax = stats.Hp;
    Speed = stats.Speed;
    // Taken from the base row as it stands, whereas Speed is the result of the level scaling.
    BaseSpeed = BaseTrainerData->Speed;
    return true;
}

namespace {

void Hide(const plat::Ref<plat::Image>& image) {
    if (image) image->SetEnabled(false);
}

}  // namespace

plat::Task<> TrainerController::Initialize(int no) {
    plat::Ref<TrainerController> self(this);
    // Set before the first wait, since the switch AI passes over fighters with this flag; a
    // half-loaded trainer cannot be chosen.
    IsChangeWait = true;
    // Callers count from 1, the stored number from 0: enemy 1 gets MyNumber 0 and reads list entry
    // 0.
    MyNumber = no - 1;
    const auto& list = UserManager::MissionEnemyData;
    // Checked before the list is indexed: with three enemies, 1 to 3 pass and 0 or 4 throws.
    if (no < 1 || no > static_cast<int>(list.size()))
        throw plat::ArgumentError(fmt::format("The sortie has no enemy number {}", no));
    battleTrainerData = list[no - 1];
    if (!battleTrainerData) throw plat::ArgumentError(fmt::format("The sortie's enemy {} is empty", no));
    if (!ApplyStats(ClientEnemyData::Instance()->Find(battleTrainerData->EnemyID)))
        throw plat::ArgumentError(
            fmt::format("No enemy, base-status or growth row for enemy {}", battleTrainerData->EnemyID));
    if (Voices) co_await Voices->Init(*this, no);
    if (!self) co_return;
    // An AI assigned beforehand is kept; otherwise the trainer's own member serves.
    if (!EnemyAI) EnemyAI = &ownAI_;
    EnemyAI->Init(*this, TrainerData);
    // Brings the maximum back in line with Hp after the voice and AI setup, so the text and the
    // slider below start from a full bar.
    HpMax = Hp;
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));

    const auto& row = *TrainerData;
    co_await AtlasManager::SetSprite(FrameImage, "CommonIconAtlas", ConstData::UnitRarerityFrame(row.Rarerity));
    co_await AtlasManager::SetSprite(UnitIconImage, "TrainerUnitIconAtlas", row.BattleIcon);
    co_await AtlasManager::SetSprite(AttributeFrameImage, "CommonIconAtlas",
                                     ConstData::AttributeRarerityFrame(row.Rarerity));
    co_await AtlasManager::SetSprite(AttributeImage, "AttributeAtlas", ConstData::AttributeRarerityIcon(row.Element));
    if (!self) co_return;
    if (HpSlider) {
        // The range is set before the value, so that Hp lies within it when it is assigned.
        HpSlider->SetMinValue(0.0f);
        HpSlider->SetMaxValue(static_cast<float>(Hp));
        HpSlider->SetValue(static_cast<float>(Hp));
    }

    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::Error("TrainerController: no asset loader");
    auto figure = co_await loader->Load<plat::Template>(row.Prefab + "_T");
    // If the trainer was destroyed during the load, OnDestroy ran while abmGo was still empty, so
    // the template has to be released here.
    if (!self) {
        if (auto l = AssetLoader::Instance()) l->Release(figure);
        co_return;
    }
    abmGo = figure;
    figure_ = plat::Instantiate(*abmGo);
    _ActiveTrainerTransform = figure_->GetTransform();
    _ActiveTrainerTransform->SetPosition(ConstData::BattleActiveEnemyPos);
    _ActiveTrainerTransform->SetRotation(plat::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The animation is looked for on the first child, not on the root; a figure without children
    // leaves TrainerAnim as it was.
    if (_ActiveTrainerTransform->ChildCount() > 0)
        TrainerAnim = _ActiveTrainerTransform->GetChild(0)->GetGameObject()->GetComponent<plat::Animation>();
    if (TrainerAnim) {
        if (auto* wait = TrainerAnim->GetState("WaitAttack")) {
            // The clip's length and the time of its first event are read from the figure itself.
            // Without a WaitAttack state or an event, the fields keep their earlier values.
            BaseAnimationTime = wait->Length();
            const auto& events = wait->GetClip()->Events();
            if (!events.empty()) eventTiming = events.front().Time;
        }
    }
    // Loaded directly rather than through TryEffect, so an exception from the load ends Initialize
    // instead of being skipped.
    DeathBlow1 = co_await loader->LoadInstantiate<plat::ParticleSystem>("Enemy_Deathblow_1.5", _ActiveTrainerTransform);
    if (!self) co_return;
    DeathBlow2 = co_await loader->LoadInstantiate<plat::ParticleSystem>("Enemy_Deathblow_2.0", _ActiveTrainerTransform);
    if (!self) co_return;
    for (const auto& blow : {DeathBlow1, DeathBlow2})
        if (blow) blow->GetTransform()->SetLocalPosition({0.8f, -2.2f, 0.0f});
    Hide(DeadIconImage);
    // Only the first enemy has this image hidden here; for the others it is left untouched.
    if (no == 1) Hide(HideIconImage);
}

void TrainerController::OnDestroy() {
    // The instance goes before the template it was made from is released.
    if (figure_) plat::Destroy(figure_);
    figure_ = {};
    // Empty when the figure never finished loading. Without a loader the release is skipped, but
    // the reference is still dropped.
    if (abmGo)
        if (auto loader = AssetLoader::Instance()) loader->Release(abmGo);
    abmGo.reset();
}

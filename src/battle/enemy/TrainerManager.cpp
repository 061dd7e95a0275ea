/*
 * Runs the enemy trainer's side of a battle: it builds the team and the shared panel, swaps the
 * monster in the field, settles knock-outs and places the bench icons. Initialize fills Trainers
 * and makes a random member the ActiveTrainer; from then on ActiveChange moves that pointer.
 * Switches wanted by DeadCheck or the stage rule go into the battle's queue as Change actions. The
 * battle state is the gate: ActiveChange starts from Play or TrainerDead, holds UnitChange through
 * its waits and ends in Play.
 */
#include "battle/enemy/TrainerManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/DamageCalc.h"
#include "battle/DispManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/enemy/ChangeAIWalk.h"
#include "battle/enemy/TrainerAI.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "battle/enemy/TrainerParameter.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ListExtensions.h"
#include "platform/async/Delay.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// Gives null for an empty entry and for one of another type, so the result needs its own test.
plat::Ref<TrainerController> AsTrainer(const plat::Ref<ITrainerController>& trainer) {
    return plat::Ref<TrainerController>(dynamic_cast<TrainerController*>(trainer.Get()));
}

plat::Vector3 IconPos(plat::Vector2 p) {
    return {p.x, p.y, 0.0f};
}

void SetState(BattleState state) {
    if (auto battle = BattleManager::Instance()) battle->StateChange(state);
}

}  // namespace

void TrainerManager::Awake() {
    DestroyIfDuplicate();
    Seam<ITrainerManager>::Register(*this, plat::Ref<plat::Object>(this));
}

void TrainerManager::OnDestroy() {
    Seam<ITrainerManager>::Remove(*this);
    // Initialize's template is kept until here because TrainerCreate makes its icons from it.
    if (trainerPrefab)
        if (auto loader = AssetLoader::Instance()) loader->Release(trainerPrefab);
    trainerPrefab.reset();
}

int TrainerManager::TeamSize(int battleNo) {
    // Battle 1 has one monster and battle 2 two; any other number, 0 and negatives included, gives
    // three.
    return battleNo == 1 ? 1 : battleNo == 2 ? 2 : 3;
}

plat::Task<> TrainerManager::Initialize() {
    plat::Ref<TrainerManager> self(this);
    Trainers.clear();
    auto battle = BattleManager::Instance();
    if (!battle || !battle->questData) throw plat::InvalidOperationError("The trainer side has no stage row");
    const auto quest = battle->questData;
    const int size = TeamSize(quest->BattleNo);
    const int enemies = static_cast<int>(UserManager::MissionEnemyData.size());
    // Monster number n is built from the sortie's enemy n, so a short list would leave a monster
    // without data. Checked before the loads, so a failure here creates nothing.
    if (enemies < size) {
        const std::string cause =
            fmt::format("The sortie holds {} enemies for a trainer team of {} monsters", enemies, size);
        plat::log::Error(cause);
        throw plat::InvalidOperationError(cause);
    }
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::InvalidOperationError("The trainer side has no asset loader");
    trainerPrefab = co_await loader->Load<plat::Template>("TrainerUnit");
    if (!self) co_return;
    if (auto ai = TrainerAI::Instance()) ai->Init(quest->StageID);
    StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(quest->ChangeAI_ID);

    std::vector<plat::Task<>> creations;
    for (int no = 1; no <= size; ++no) creations.push_back(TrainerCreate(no));
    // Awaited together, so the slowest monster sets the wait rather than the sum of them. The
    // random pick below comes after it and thus finds a finished monster.
    co_await plat::WhenAll(std::move(creations));
    if (!self) co_return;

    auto first = AsTrainer(ListExtensions::GetRandom(Trainers));
    co_await BattleTrainerCreate(first);
    if (!self) co_return;
    // World positions for the opening, where the whole team stands side by side and not just the
    // starter; TrainerCharaAppearSpeech later sends the figures off to the left. The loop's bound
    // of 3 matches this array.
    const plat::Vector3 stands[] = {{-1.8f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {2.8f, 0.5f, 0.0f}};
    for (size_t i = 0; i < Trainers.size() && i < 3; ++i) {
        auto trainer = AsTrainer(Trainers[i]);
        if (!trainer || !trainer->_ActiveTrainerTransform) continue;
        trainer->_ActiveTrainerTransform->SetPosition(stands[i]);
        trainer->_ActiveTrainerTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

plat::Task<> TrainerManager::TrainerCreate(int no) {
    auto object = plat::Instantiate(*trainerPrefab, TrainerRootTransform);
    const plat::Vector2 pos = no == 1   ? ConstData::BattleTrainer1Pos
                              : no == 2 ? ConstData::BattleTrainer2Pos
                              : no == 3 ? ConstData::BattleTrainer3Pos
                              : no == 4 ? ConstData::BattleTrainer4Pos
                                        : ConstData::BattleTrainer5Pos;
    object->GetTransform()->SetLocalPosition(IconPos(pos));
    auto trainer = object->GetComponent<TrainerController>();
    if (!trainer) throw plat::InvalidOperationError("The template \"TrainerUnit\" has no monster on it");
    // Added before the first wait, so the list keeps the number order whichever load ends first.
    Trainers.push_back(trainer);
    co_await trainer->Initialize(no);
}

plat::Task<> TrainerManager::BattleTrainerCreate(plat::Ref<TrainerController> trainer) {
    plat::Ref<TrainerManager> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    // The parent is a local: GCC 12 mishandles a conditional's temporaries inside a co_await expression.
    const plat::Ref<plat::Transform> parent = canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
    auto load = loader->LoadInstantiate("TrainerParameter", parent);
    battleTrainerUIObject = co_await load;
    if (!self) co_return;
    if (auto panel = battleTrainerUIObject->GetComponent<TrainerParameter>()) battleTrainerUI = panel->UI;
    // The monster is passed in, since ActiveTrainer is not set until the panel is ready.
    co_await ChangeTrainerPanel(battleTrainerUI, trainer);
    if (!self) co_return;
    ActiveTrainer = trainer;
}

plat::Task<> TrainerManager::TrainerCharaAppearSpeech() {
    plat::Ref<TrainerManager> self(this);
    co_await plat::Delay(500);
    co_await plat::Delay(500);
    // One test after both waits is enough, as no member is touched between them.
    if (!self) co_return;
    auto sequence = plat::Tweens::NewSequence();
    bool first = true;
    for (const auto& member : Trainers) {
        auto trainer = AsTrainer(member);
        if (!trainer || !trainer->_ActiveTrainerTransform) continue;
        auto move = plat::Tweens::Move(trainer->_ActiveTrainerTransform, {-10.0f, 1.8f, 0.0f}, 0.8f);
        // The first move opens the sequence and the others join it, so the figures leave together
        // in 0.8 s. If the flag is still true after the loop, the sequence is empty and is not
        // awaited.
        if (first)
            sequence.Append(move);
        else
            sequence.Join(move);
        first = false;
    }
    if (first) co_return;
    co_await sequence;
}

plat::Task<> TrainerManager::ActiveChange(plat::Ref<ITrainerController> requested) {
    plat::Ref<TrainerManager> self(this);
    auto battle = BattleManager::Instance();
    auto incoming = AsTrainer(requested);
    if (!battle || !incoming) co_return;
    const BattleState state = battle->CurrentState();
    // A request in another state, or for the monster already in the field, is dropped rather than
    // postponed. TrainerDead has to pass because DeadCheck queues the replacement while that state
    // holds.
    if ((state != BattleState::Play && state != BattleState::TrainerDead) || requested == ActiveTrainer) co_return;
    // Entered before the first wait, so a second call made meanwhile fails the state test above.
    battle->StateChange(BattleState::UnitChange);
    auto outgoing = AsTrainer(ActiveTrainer);
    if (outgoing) {
        // Clears the particles already in the air as well, so none linger after the figure has
        // left.
        for (const auto& blow : {outgoing->DeathBlow1, outgoing->DeathBlow2})
            if (blow) blow->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    if (auto disp = DispManager::Instance()) {
        if (outgoing) disp->strings.Add("戻れ！ " + outgoing->TrainerData->Name + "！");
        disp->Clear();
    }
    co_await ChangeTrainerPanel(battleTrainerUI, incoming);
    // The manager and the newcomer are tested after each wait because the rest depends on them.
    // Losing the outgoing monster does not stop the switch, so it is tested where it is used.
    if (!self || !incoming) co_return;
    co_await incoming->ChangeAppear();
    if (!self || !incoming) co_return;
    // Takes the selection mark off a monster that still stands. One that is knocked out keeps the
    // mark Dead put on the same image.
    if (outgoing && !outgoing->IsDead && outgoing->DeadIconImage) outgoing->DeadIconImage->SetEnabled(false);
    auto select = co_await AtlasManager::Get("CommonIconAtlas", "Battle_EHensei_Select");
    if (!self || !incoming) co_return;
    if (incoming->DeadIconImage) {
        incoming->DeadIconImage->SetSprite(select);
        incoming->DeadIconImage->SetEnabled(true);
    }
    incoming->IsChangeFirst = true;
    if (outgoing) {
        outgoing->isFirst = true;
        // Drops a switch reserved for after the monster's next attack, which would otherwise still
        // be pending when it comes back.
        outgoing->IsChangeReserve = false;
    }
    // Moved this late because ChangeAppear finds the figure to send away through this pointer. The
    // weakness check below is given no monster and therefore follows the change.
    ActiveTrainer = incoming;
    incoming->time = 0.0f;
    incoming->IsBarrier.SetValue(true);
    incoming->IsChangeReserve = false;
    CheckTrainerToUnitWeakness();
    if (auto ai = TrainerAI::Instance()) ai->IsAction = false;
    // Set last, once the pointer, the timer and the flags describe the new monster.
    SetState(BattleState::Play);
}

plat::Task<> TrainerManager::DeadCheck() {
    plat::Ref<TrainerManager> self(this);
    auto active = AsTrainer(ActiveTrainer);
    // One knock-out, one check: a hit still in flight or a skill finds it settled or under way.
    if (!active || active->IsDead || isDeadChecking_) co_return;
    isDeadChecking_ = true;
    SetState(BattleState::TrainerDead);
    if (auto units = UnitManager::Instance(); units && units->ActiveUnit) units->ActiveUnit->StopAnimation(true);
    // Dead waits at least 900 ms, so the replacement is not queued until the knock-out has been
    // shown.
    co_await active->Dead();
    if (!self) co_return;
    isDeadChecking_ = false;
    // The first standing monster in number order comes next, without the element test that
    // QueueTimedSwitch makes. One request is enough, so the coroutine ends there; getting past the
    // loop means the team is beaten and the stage is cleared.
    for (const auto& trainer : Trainers) {
        if (!trainer || trainer->IsDead) continue;
        if (auto battle = BattleManager::Instance()) battle->Enqueue(trainer, ActionState::Change);
        co_return;
    }
    co_await plat::Delay(100);
    if (!self) co_return;
    SetState(BattleState::StageClear);
}

void TrainerManager::CheckTrainerToUnitWeakness() {
    // A stored result, not a live one: it is worked out again after the first entrance and after a
    // switch, and is true while the unit's strikes count as Good.
    IsTimeStart = DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer) == WeaknessState::Good;
}

bool TrainerManager::StageTimeChangeAI() {
    // Restart sets the counter back without switching, and Quiet leaves it alone. Won can still
    // end in false, when no standing teammate has the better element.
    switch (WalkChangeAI(StageChangeAI.Get(), 2, ChangeTimeWeakness)) {
        case ChangeAIWalkResult::Restart:
            ChangeTimeWeakness = 0;
            return false;
        case ChangeAIWalkResult::Won:
            return TimeChangeEnemy();
        case ChangeAIWalkResult::Quiet:
            break;
    }
    return false;
}

bool TrainerManager::TimeChangeEnemy() {
    return QueueTimedSwitch(targets);
}

plat::Task<> TrainerManager::ChangeFillImage(int type) {
    const char* sprite = nullptr;
    switch (type) {
        case 1:
            sprite = "Battle_AttackSpeed_Guage_E";
            break;
        case 2:
            sprite = "Battle_AttackSpeed_Guage_E1";
            break;
        case 3:
            sprite = "Battle_AttackSpeed_Guage_E2";
            break;
        default:
            // An unknown type leaves the gauge's image as it is and loads nothing.
            co_return;
    }
    auto got = co_await AtlasManager::Get("CommonIconAtlas", sprite);
    if (battleTrainerUI.SliderSprite) battleTrainerUI.SliderSprite->SetSprite(got);
}

void TrainerManager::SortIcon() {
    int placed = 0;
    for (const auto& member : Trainers) {
        auto trainer = AsTrainer(member);
        if (!trainer) continue;
        if (member == ActiveTrainer) {
            trainer->IconHide();
            continue;
        }
        // Benched monsters close up from the left: with monster 2 active, monster 1 takes the
        // first place and monster 3 the second. A third benched icon stays where it was.
        if (placed < 2)
            trainer->GetTransform()->SetLocalPosition(
                IconPos(placed == 0 ? ConstData::BattleTrainer1Pos : ConstData::BattleTrainer2Pos));
        ++placed;
    }
}

void TrainerManager::IconPositionChange(int hideTargetNo) {
    // The argument is a 0-based index, unlike the number TrainerCreate takes. Smaller teams and
    // indexes outside 0 to 2 move nothing.
    if (Trainers.size() < 3 || hideTargetNo < 0 || hideTargetNo > 2) return;
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        auto trainer = AsTrainer(Trainers[static_cast<size_t>(i)]);
        if (!trainer) continue;
        // The counter steps for visible icons alone: hiding index 0 puts index 1 in the first
        // place and index 2 in the second.
        const plat::Vector2 pos = i == hideTargetNo ? ConstData::BattleTrainerIconHide
                                  : shown++ == 0    ? ConstData::BattleTrainer1Pos
                                                    : ConstData::BattleTrainer2Pos;
        trainer->GetTransform()->SetLocalPosition(IconPos(pos));
    }
}

void TrainerManager::TargetRateAttack() {
    // Not awaited, so the caller goes on while the icons move.
    TargetRateAttackSteps().Forget();
}

plat::Task<> TrainerManager::TargetRateAttackSteps() {
    auto units = UnitManager::Instance();
    auto unitPanel = units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
    // The branches below move or shake both icons, so without either of them there is nothing to
    // play.
    if (!unitPanel || !battleTrainerUI.AttackAttributeSprite || !unitPanel->AttackAttributeSprite) co_return;
    auto mine = battleTrainerUI.AttackAttributeSprite->GetTransform();
    auto theirs = unitPanel->AttackAttributeSprite->GetTransform();
    auto sequence = plat::Tweens::NewSequence();
    if (battleTrainerUI.Eff)
        sequence.OnStart([eff = battleTrainerUI.Eff] {
            if (eff) eff->Play();
        });
    switch (DamageCalc::CheckWeaknessState(TargetState::TrainerToUnit)) {
        case WeaknessState::Weak:
            // Append opens a new step and Join runs beside it: both icons go to -25 in 0.2 s and
            // return in 0.1 s, 0.3 s in all.
            sequence.Append(plat::Tweens::LocalMoveX(mine, -25.0f, 0.2f));
            sequence.Join(plat::Tweens::LocalMoveX(theirs, -25.0f, 0.2f));
            sequence.Append(plat::Tweens::LocalMoveX(mine, 0.0f, 0.1f));
            sequence.Join(plat::Tweens::LocalMoveX(theirs, 0.0f, 0.1f));
            co_await sequence;
            break;
        case WeaknessState::Normal:
            sequence.Append(plat::Tweens::LocalMoveX(mine, -80.0f, 0.1f));
            // The unit's icon starts to shake at 0.1 s, when the monster's icon reaches -80. The
            // way back runs beside the shake, which ends the sequence at 0.3 s.
            sequence.Append(plat::Tweens::ShakePosition(theirs, 0.2f, 2.0f, 20, 90.0f, false, true));
            sequence.Join(plat::Tweens::LocalMoveX(mine, 0.0f, 0.1f));
            co_await sequence;
            break;
        case WeaknessState::Good: {
            // Held in a local, so the icon switched off after the waits is the one switched on
            // here. It shows for the 0.2 s strike and 500 ms more.
            auto defence = unitPanel->DefenceAttributeSprite;
            if (defence) defence->SetEnabled(true);
            sequence.Append(plat::Tweens::LocalMoveX(mine, -80.0f, 0.1f));
            sequence.Append(plat::Tweens::LocalMoveX(mine, 0.0f, 0.1f));
            co_await sequence;
            co_await plat::Delay(500);
            if (defence) defence->SetEnabled(false);
            break;
        }
        default:
            // No tween was added for this matchup, so the sequence is ended here instead of being
            // left to start and play the effect.
            sequence.Kill();
            break;
    }
}

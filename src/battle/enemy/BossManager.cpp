/*
 * Builds the bosses of a battle, tracks which one is fighting and swaps them, and animates their
 * icons and gauge. Initialize comes first: it loads the template, creates one boss per listed
 * enemy and makes the first one active together with the shared panel. Timed rules only queue a
 * change through TimeChangeEnemy; ActiveChange carries out a swap, using the battle state to keep
 * two from overlapping. ActiveBoss is the state the parts share, and it moves to the newcomer only
 * after its entrance.
 */
#include "battle/enemy/BossManager.h"

#include <string>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/DamageCalc.h"
#include "battle/DispManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/ChangeAIWalk.h"
#include "battle/enemy/TrainerAI.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ListExtensions.h"
#include "platform/async/Delay.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

void StopBlow(const plat::Ref<plat::ParticleSystem>& blow) {
    if (blow) blow->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace

void BossManager::Awake() {
    DestroyIfDuplicate();
    Seam<IBossManager>::Register(*this, plat::Ref<plat::Object>(this));
}

// Pairs with the registration in Awake, so the seam doesn't keep an entry for a destroyed manager.
void BossManager::OnDestroy() {
    Seam<IBossManager>::Remove(*this);
}

// ActiveBoss is held as an interface; the result is null before a boss is active, so callers have
// to test it.
BossController* BossManager::Active() const {
    return dynamic_cast<BossController*>(ActiveBoss.Get());
}

// Counts from 0, while BossCreate numbers from 1: Boss(0) is boss number 1. Outside the list the
// answer is null.
BossController* BossManager::Boss(int index) const {
    if (index < 0 || index >= static_cast<int>(Bosses.size())) return nullptr;
    return dynamic_cast<BossController*>(Bosses[index].Get());
}

// Sets up the whole boss side in order: template, quest rows, bosses, panel, starting positions.
// It throws when the asset loader is absent or the sortie is empty, because nothing after it could
// work.
plat::Task<> BossManager::Initialize() {
    plat::Ref<BossManager> self(this);
    Bosses.clear();
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::Error("BossManager: no asset loader");
    bossPrefab = co_await loader->Load<plat::Template>(std::string(ConstData::BattleBoss));
    if (!self) co_return;
    auto battle = BattleManager::Instance();
    // Without quest data both rows stay unset; the speech then uses empty texts.
    if (battle && battle->questData) {
        bossData = ClientTrainerData::Instance()->Find(battle->questData->StageID);
        StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(battle->questData->ChangeAI_ID);
    }
    const int count = static_cast<int>(UserManager::MissionEnemyData.size());
    // With nobody to fight there is no boss 1 to make active.
    if (count == 0) {
        plat::log::Error("Boss battle set-up: the sortie lists no enemy");
        throw plat::ArgumentError("The sortie lists no boss");
    }
    // The creations are awaited together. BossCreate adds its boss to the list before its first
    // wait, which keeps Bosses in number order, and Boss(0) below relies on that.
    std::vector<plat::Task<>> creations;
    for (int no = 1; no <= count; ++no) creations.push_back(BossCreate(no));
    co_await plat::WhenAll(std::move(creations));
    if (!self) co_return;
    co_await BattleBossCreate(plat::Ref<BossController>(Boss(0)));
    if (!self) co_return;
    // Parks the first three figures off to the side, the first at full size and the others at
    // scale 0; a later entrance grows them to 1.
    for (int i = 0; i < 3 && i < static_cast<int>(Bosses.size()); ++i) {
        auto figure = Boss(i)->_ActiveBossTransform;
        if (!figure) continue;
        figure->SetPosition({-21.8f, 1.85f, 0.0f});
        const float scale = i == 0 ? 1.0f : 0.0f;
        figure->SetLocalScale({scale, scale, scale});
    }
    if (SpecialSkillDescText)
        SpecialSkillDescText->SetText(Boss(0)->BossSpecialSkillData ? Boss(0)->BossSpecialSkillData->Text : "");
}

// Creates boss `no`, counted from 1, at its slot. Numbers 1 to 4 have their own position and any
// other shares the fifth.
plat::Task<> BossManager::BossCreate(int no) {
    if (!bossPrefab) throw plat::NullReferenceError("BossManager: the boss template is not loaded");
    auto instance = plat::Instantiate(*bossPrefab, BossRootTransform);
    const plat::Vector2 pos = no == 1   ? ConstData::BattleBoss1Pos
                              : no == 2 ? ConstData::BattleBoss2Pos
                              : no == 3 ? ConstData::BattleBoss3Pos
                              : no == 4 ? ConstData::BattleBoss4Pos
                                        : ConstData::BattleBoss5Pos;
    instance->GetTransform()->SetLocalPosition({pos.x, pos.y, 0.0f});
    auto boss = instance->GetComponent<BossController>();
    if (!boss) throw plat::NullReferenceError("The boss template has no boss controller");
    // Must stay ahead of the wait below: after it, the order of the list would depend on which
    // boss finishes loading first.
    Bosses.push_back(boss);
    co_await boss->Initialize(no);
}

// Loads the shared panel, fills it for the given boss and only then makes that boss active, so the
// panel is ready by the time ActiveBoss is set.
plat::Task<> BossManager::BattleBossCreate(plat::Ref<BossController> boss) {
    plat::Ref<BossManager> self(this);
    auto loader = AssetLoader::Instance();
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    plat::Ref<plat::Transform> parent;
    if (canvas) parent = canvas->GetTransform();
    auto panel = co_await loader->LoadInstantiate("BossParameter", parent);
    if (!self) co_return;
    battleBossUI = panel->GetComponent<BattleBossUI>();
    if (!battleBossUI) throw plat::NullReferenceError("The boss panel template has no panel");
    co_await battleBossUI->Init();
    co_await battleBossUI->Change(boss);
    if (!self) co_return;
    ActiveBoss = boss;
    // This kind fights without the two element icons on the panel.
    if (boss->Kind_() == BossKind::ArashiKing) {
        if (battleBossUI->AttackElementIcon) battleBossUI->AttackElementIcon->SetActive(false);
        if (battleBossUI->DefenceElementIcon) battleBossUI->DefenceElementIcon->SetActive(false);
    }
}

// Swaps the active boss: panel first, then the entrance that also moves the old figure out, then
// icons, flags and ActiveBoss, and finally back to Play. Both bosses are held by Ref and tested
// after waits.
plat::Task<> BossManager::ActiveChange(plat::Ref<IBossController> target) {
    plat::Ref<BossManager> self(this);
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    const BattleState state = battle->CurrentState();
    // During a swap the state is UnitChange, so a second request is turned away here, as is one
    // for the boss already fighting.
    if ((state != BattleState::Play && state != BattleState::BossDead) || !target || target == ActiveBoss) co_return;
    plat::Ref<BossController> incoming(dynamic_cast<BossController*>(target.Get()));
    plat::Ref<BossController> outgoing(Active());
    if (!incoming || !outgoing) co_return;
    // Set before the first wait; later, another request could slip in while the panel is loading.
    battle->StateChange(BattleState::UnitChange);
    StopBlow(outgoing->DeathBlow1);
    StopBlow(outgoing->DeathBlow2);
    if (auto disp = DispManager::Instance()) {
        disp->strings.Add("戻れ！ " + outgoing->BossData->Name + "！");
        disp->Clear();
    }
    if (battleBossUI) co_await battleBossUI->Change(incoming);
    if (!self || !incoming) co_return;
    co_await incoming->ChangeAppear();
    if (!self || !incoming) co_return;
    // A living boss loses its marker on leaving, while a dead one keeps the icon that Dead put
    // there.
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
        outgoing->IsChangeReserve = false;
    }
    // Has to follow ChangeAppear, which finds the leaving figure through Active().
    ActiveBoss = incoming;
    // The newcomer starts its attack timing from zero instead of resuming an old value.
    incoming->time = 0.0f;
    incoming->IsBarrier.SetValue(true);
    incoming->IsChangeReserve = false;
    CheckBossToUnitWeakness();
    plat::log::Info(incoming->GetGameObject()->Name());
    incoming->ActiveBuffTextSet();
    incoming->BuffIconSet().Forget();
    if (auto ai = BossAI::Instance()) ai->IsAction = false;
    // Returning to Play ends the lock that the UnitChange state put on further swaps.
    if (auto b = BattleManager::Instance()) b->StateChange(BattleState::Play);
}

// IsTimeStart is true only while the unit has the advantage over the boss, so it needs refreshing
// when the pairing changes.
void BossManager::CheckBossToUnitWeakness() {
    IsTimeStart = DamageCalc::CheckWeaknessState(TargetState::UnitToBoss) == WeaknessState::Good;
}

// Types 1 to 4 choose a gauge sprite; another type leaves the present one. The panel is tested
// after the load because it may have gone by then.
plat::Task<> BossManager::ChangeFillImage(int type) {
    const char* sprite = type == 1   ? "Battle_AttackSpeed_Guage_E"
                         : type == 2 ? "Battle_AttackSpeed_Guage_E1"
                         : type == 3 ? "Battle_AttackSpeed_Guage_E2"
                         : type == 4 ? "Battle_AttackSpeed_Guage_EDb"
                                     : nullptr;
    if (!sprite) co_return;
    auto got = co_await AtlasManager::Get("CommonIconAtlas", sprite);
    if (battleBossUI && battleBossUI->SliderSprite) battleBossUI->SliderSprite->SetSprite(got);
}

// Gathers living, benched bosses whose element passes the weakness test against the active unit,
// and queues a change to a random one. True means a change was queued; without a candidate, unit
// or battle it is false.
bool BossManager::TimeChangeEnemy() {
    // The list is a member, so leftovers from the previous call must go first.
    targets.clear();
    auto units = UnitManager::Instance();
    if (!units || !units->ActiveUnit) return false;
    const int unit = units->ActiveUnit->Element();
    for (const auto& boss : Bosses) {
        if (!boss || boss->IsDead || boss == ActiveBoss) continue;
        if (DamageCalc::Weakness(boss->Element(), unit)) targets.push_back(boss);
    }
    if (targets.empty()) return false;
    auto battle = BattleManager::Instance();
    if (!battle) return false;
    battle->Enqueue(ListExtensions::GetRandom(targets), ActionState::Change);
    return true;
}

// Restart puts the stage counter back to 0 without a switch. A win can still return false, when
// TimeChangeEnemy finds nobody suitable.
bool BossManager::StageTimeChangeAI() {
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

// The team's challenge and opening comment, each followed by half a second's pause, and then the
// figures leave the stage together.
plat::Task<> BossManager::BossCharaAppearSpeech() {
    plat::Ref<BossManager> self(this);
    auto disp = DispManager::Instance();
    const std::string name = bossData ? bossData->Name : "";
    const std::string comment = bossData ? bossData->StartComment : "";
    if (disp) co_await disp->Speech(name + "チームが勝負を仕掛けてきた！", 0.5f);
    co_await plat::Delay(500);
    if (auto d = DispManager::Instance()) co_await d->Speech(comment, 0.5f);
    co_await plat::Delay(500);
    if (!self) co_return;
    auto leave = plat::Tweens::NewSequence();
    bool first = true;
    for (const auto& boss : Bosses) {
        auto* b = dynamic_cast<BossController*>(boss.Get());
        if (!b || !b->_ActiveBossTransform) continue;
        auto move = plat::Tweens::Move(b->_ActiveBossTransform, {-10.0f, 1.8f, 0.0f}, 0.8f);
        // The first move opens the sequence and the others join it, so all figures slide out in
        // the same 0.8 seconds however many there are.
        if (first)
            leave.Append(move);
        else
            leave.Join(move);
        first = false;
    }
    co_await plat::Tween(leave);
}

// Closes the gap the active boss leaves among the slots: with 2 of 3 active, boss 1 goes to slot 1
// and boss 3 to slot 2. From the third benched boss on, positions stay as they are.
void BossManager::SortIcon() {
    int placed = 0;
    for (const auto& boss : Bosses) {
        auto* b = dynamic_cast<BossController*>(boss.Get());
        if (!b) continue;
        if (boss == ActiveBoss) {
            b->IconHide();
            continue;
        }
        if (placed == 0)
            b->GetTransform()->SetLocalPosition({ConstData::BattleBoss1Pos.x, ConstData::BattleBoss1Pos.y, 0.0f});
        else if (placed == 1)
            b->GetTransform()->SetLocalPosition({ConstData::BattleBoss2Pos.x, ConstData::BattleBoss2Pos.y, 0.0f});
        ++placed;
    }
}

// Starts the animation detached, so the caller goes on at once.
void BossManager::TargetRateAttack() {
    TargetRateAttackSteps().Forget();
}

// Shows the matchup of the boss's attack against the unit by moving their attribute icons, with a
// different motion for each weakness state. What it needs is copied into locals before the first
// wait.
plat::Task<> BossManager::TargetRateAttackSteps() {
    auto units = UnitManager::Instance();
    if (!battleBossUI || !units || !units->battleUnitUI) co_return;
    auto bossSprite = battleBossUI->AttackAttributeSprite;
    auto unitSprite = units->battleUnitUI->AttackAttributeSprite;
    if (!bossSprite || !unitSprite) co_return;
    auto bossT = bossSprite->GetTransform();
    auto unitT = unitSprite->GetTransform();
    auto eff = battleBossUI->Eff;
    auto seq = plat::Tweens::NewSequence();
    // The lambda holds its own Ref to the effect, so it doesn't depend on the panel still being
    // there when it runs.
    seq.AppendCallback([eff] {
        if (eff) eff->Play();
    });
    switch (DamageCalc::CheckWeaknessState(TargetState::BossToUnit)) {
        case WeaknessState::Weak:
            // Join pairs each unit move with the boss move before it: both icons shift for 0.2
            // seconds and return in 0.1.
            seq.Append(plat::Tweens::LocalMoveX(bossT, -25.0f, 0.2f))
                .Join(plat::Tweens::LocalMoveX(unitT, -25.0f, 0.2f));
            seq.Append(plat::Tweens::LocalMoveX(bossT, 0.0f, 0.1f)).Join(plat::Tweens::LocalMoveX(unitT, 0.0f, 0.1f));
            co_await plat::Tween(seq);
            break;
        case WeaknessState::Normal:
            // The boss icon lunges first; the unit icon shakes while the other one returns, which
            // reads as an impact.
            seq.Append(plat::Tweens::LocalMoveX(bossT, -80.0f, 0.1f));
            seq.Append(plat::Tweens::ShakePosition(unitT, 0.2f, 2.0f, 20, 90.0f))
                .Join(plat::Tweens::LocalMoveX(bossT, 0.0f, 0.1f));
            co_await plat::Tween(seq);
            break;
        case WeaknessState::Good: {
            auto defence = units->battleUnitUI->DefenceAttributeSprite;
            // The unit's defence icon is visible only for this strike: switched on before the
            // moves and off half a second after them.
            if (defence) defence->SetEnabled(true);
            seq.Append(plat::Tweens::LocalMoveX(bossT, -80.0f, 0.1f));
            seq.Append(plat::Tweens::LocalMoveX(bossT, 0.0f, 0.1f));
            co_await plat::Tween(seq);
            co_await plat::Delay(500);
            if (defence) defence->SetEnabled(false);
            break;
        }
        default:
            break;
    }
}

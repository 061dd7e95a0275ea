/*
 * Builds the battle and plays its opening. Initialize runs InitializeSteps, which loads the stage
 * row, both sides, number pools, music, background and roulette in turn and ends by setting the
 * state Initialize; a failure on the way goes to FailInitialize with the step's name. The state
 * watcher then leads to BattleStart, which plays the boss or the trainer opening by queueing
 * entrances for the manager's loop and waiting for IsAppear. The opening ends in Play, either
 * directly, through BStart, or after a talk or page has run.
 */
#include <fmt/format.h>

#include <exception>
#include <string>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/EnemySide.h"
#include "battle/PassiveValues.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ClientMainQuestData.h"
#include "data/player/MainQuestData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "net/ErrorNetwork.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/async/WhenAll.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

constexpr int kDamagePoolSize = 50;
constexpr int kHealPoolSize = 10;
constexpr int kBattleMusic = 3;
constexpr int SE_BOSS_BATTLE = 94;
constexpr int SE_RARE_BATTLE = 93;
constexpr int SE_BATTLE_START = 13;
constexpr plat::Color kDimmed{1.0f, 1.0f, 1.0f, 0.686f};
const plat::Vector3 kBannerPosition{-1000.0f, 123.0f, 0.0f};

// A stage without a player record counts as not cleared, so its tutorial still shows.
bool IsCleared(int stageID) {
    auto quest = UserManager::MainQuestFind(stageID);
    return quest && quest->IsClear;
}

void SetActive(std::string_view name, bool active) {
    if (auto object = plat::GameObject::Find(name)) object->SetActive(active);
}

// An absent object gives an empty reference, which callers test or pass on.
plat::Ref<plat::Transform> FindTransform(std::string_view name) {
    auto object = plat::GameObject::Find(name);
    return object ? object->GetTransform() : plat::Ref<plat::Transform>();
}

// The badge sprite of an icon, shown in white.
plat::Task<> ShowBadge(plat::Ref<plat::Image> image, std::string sprite) {
    auto loaded = co_await AtlasManager::Get("BattleUnitUIAtlas", std::move(sprite));
    // The image may have been destroyed while the atlas was loading.
    if (!image) co_return;
    image->SetSprite(loaded);
    image->SetColor(plat::Color::White());
}

// Polls because the entrance is carried out by the manager's loop, not by the caller. An empty or
// destroyed combatant ends the wait at once, so an opening does not hang on it.
plat::Task<> WaitAppear(plat::Ref<Combatant> combatant) {
    while (combatant && !combatant->IsAppear) co_await plat::Delay(10);
}

void SetView(const plat::Ref<plat::Animator>& banner, bool isView) {
    if (banner) banner->SetBool("Is_View", isView);
}

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

}  // namespace

plat::Task<> BattleManager::Initialize() {
    // initStep_ is moved on before each group of steps, so the log of a failure names the group it
    // came from.
    initStep_ = "the start";
    std::string cause;
    try {
        co_await InitializeSteps();
        // Success leaves here; the code after the handlers runs only with a cause to report.
        co_return;
    } catch (const std::exception& e) {
        cause = e.what();
    } catch (...) {
        cause = "an unknown failure";
    }
    FailInitialize(cause);
}

plat::Task<> BattleManager::InitializeSteps() {
    if (auto loading = Loading::Instance()) loading->On(false);
    UserManager::MissionDropData.clear();

    initStep_ = "the stage row";
    questData = MasterRef<ClientMainQuestData::Data>(&ClientMainQuestData::Instance()->Find(UserManager::SallyStageID),
                                                     ClientMainQuestData::ClassName);
    initStep_ = "the enemy list";
    // Thrown rather than returned, so it takes the same path as a failed load: log, overlay down,
    // dialog.
    if (UserManager::MissionEnemyData.empty()) throw plat::InvalidOperationError("The sortie has no enemies");

    // The countdown starts from the row's whole seconds and is kept as a float because it goes
    // down in steps of 0.1.
    BossCountDownTimer = static_cast<float>(questData->BattleTime);
    if (TimerText) TimerText->SetText(plat::format::G(BossCountDownTimer));

    initStep_ = "the sides";
    // Awaited before the pools, so a side that fails to build stops the set-up before their
    // templates are loaded.
    co_await BuildSides();

    initStep_ = "the number pools";
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    auto poolRoot = FindTransform("ObjectPool");
    // Kept in a member because the pool goes on using it; OnDestroy releases it.
    damageTemplate_ = co_await loader->Load<plat::Template>("DamageText");
    DamagePool.Root = poolRoot;
    DamagePool.Effect = damageTemplate_;
    // The preload is subscribed to, not awaited, so set-up goes on while the pool fills. AddTo
    // ties the subscription to this manager.
    DamagePool.PreloadAsync(kDamagePoolSize, 1).Subscribe([](plat::Unit) {}).AddTo(this);
    healTemplate_ = co_await loader->Load<plat::Template>("HealText");
    HealPool.Root = poolRoot;
    HealPool.Effect = healTemplate_;
    HealPool.PreloadAsync(kHealPoolSize, 1).Subscribe([](plat::Unit) {}).AddTo(this);

    // Counts the sortie's whole enemy list, not just the fighter that enters first.
    CurrentEnemyCount.SetValue(static_cast<int32_t>(UserManager::MissionEnemyData.size()));

    if (auto ball = plat::GameObject::Find("UnitBall")) unitBall = ball->GetComponent<UnitBall>();
    const int type = questData->BattleType;
    if (type == 11 || type == 3 || type == 2)
        if (auto ball = plat::GameObject::Find("TrainerBall")) trainerBall = ball->GetComponent<TrainerBall>();

    initStep_ = "the stage music";
    StartMusic(questData->BattleBGM);

    initStep_ = "the background";
    backGround_ = co_await loader->Load<plat::Sprite>(questData->BattleBG);
    if (BackGroundImage) BackGroundImage->SetSprite(backGround_);

    initStep_ = "the enemy roulette";
    auto roulette = co_await loader->Load<plat::Template>("E_Roulette_Anim_Root");
    rouletteRoot_ = plat::Instantiate(*roulette);
    // Only the instance is kept, so this template goes back at once, unlike the two number
    // templates.
    loader->Release(roulette);
    // The animation sits on the first child of the root, so the prefab's child order matters.
    EnemyRoulette = rouletteRoot_->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<plat::Animation>();

    // On the first stage the menu button is dimmed until that stage has been cleared once.
    if (questData->StageID == 1 && !IsCleared(1) && MenuButton)
        if (auto image = MenuButton->GetComponent<plat::Image>()) image->SetColor(kDimmed);

    if (auto loading = Loading::Instance()) loading->Off();
    // This is the overload that applies the speed without saving it, as the value has just come
    // from the saved setting.
    SpeedChange(UserManager::BattleSpeed);
    IsInitialize = true;
    // Must come last: the watcher answers Initialize with Ready, and that starts the opening,
    // which relies on the sides, the banners' stage row and the music set up above.
    StateChange(BattleState::Initialize);
}

// The party, the passives and the side of the stage's type; the other side's header is hidden.
plat::Task<> BattleManager::BuildSides() {
    plat::Task<> party;
    if (auto units = UnitManager::Instance()) party = units->Initialize();
    PassiveValues::Init();
    plat::Task<> enemies;
    // Any type other than BossBattle, not just the trainer types, gets the trainer side.
    if (questData->BattleType == static_cast<int32_t>(BattleType::BossBattle)) {
        if (auto* bosses = Seam<IBossManager>::Find()) enemies = bosses->Initialize();
        SetActive("BattleTrainerHeader", false);
    } else {
        if (auto* trainers = Seam<ITrainerManager>::Find()) enemies = trainers->Initialize();
        SetActive("BattleBossHeader", false);
    }
    // Both sides are waited for together, so neither has to finish before the other is waited on.
    co_await plat::WhenAll(party, enemies);
}

void BattleManager::StartMusic(const std::string& clipName) {
    auto sound = SoundManager::Instance();
    if (!sound) return;
    // Stops the music playing so far before the stage's own clip is looked up, so a clip that is
    // not found leaves silence.
    sound->StopBGM(0);
    const std::string path = "Sound/BGM/" + clipName;
    music_ = plat::assets::Resources::Load<plat::AudioClip>(path);
    // Counts as a set-up failure: the battle does not start without its music.
    if (!music_) throw plat::Error("The music \"" + path + "\" is not packaged");
    // The slot is the one that OnDestroy compares with music_ and empties.
    sound->SetClip(SoundManager::Table::BGM, kBattleMusic, music_);
    sound->PlayBGM(kBattleMusic);
}

// The sortie has started on the server, so there is nothing to retry: the player goes back to the title.
void BattleManager::FailInitialize(const std::string& cause) {
    plat::log::Error(fmt::format("Battle set-up failed at {}: {}", initStep_, cause));
    // The overlay comes down first, as it was raised at the start of the set-up and would
    // otherwise stay up with the dialog.
    if (auto loading = Loading::Instance()) loading->Off();
    if (auto dialog = ErrorNetwork::Instance())
        dialog->ShowBackToTitle("バトルの準備に失敗しました。\nタイトルに戻ります。");
}

plat::Task<> BattleManager::BattleStart() {
    if (auto start = FindTransform("BattleStart")) start->SetLocalPosition(kBannerPosition);
    auto units = UnitManager::Instance();
    auto unit = units ? units->ActiveUnit : plat::Ref<UnitController>();
    if (questData && questData->BattleType == static_cast<int32_t>(BattleType::BossBattle)) {
        co_await BossOpening(unit);
    } else {
        co_await TrainerOpening(unit);
    }
    if (IsDestroyed()) co_return;
    // Set once the opening routine returns. StartIntro does not wait for a talk or page, so the
    // flag can be true while the state is not yet Play.
    IsBattleStart = true;
}

plat::Task<> BattleManager::BossOpening(plat::Ref<UnitController> unit) {
    // The party unit enters first; the boss is not queued until the unit has appeared and the
    // banner has been up for 800 ms.
    Enqueue(unit, ActionState::Appear);
    co_await WaitAppear(unit);
    if (IsDestroyed()) co_return;
    SetView(BossBattleAnim, true);
    PlaySE(SE_BOSS_BATTLE);
    co_await plat::Delay(800);
    if (IsDestroyed()) co_return;
    auto* bosses = Seam<IBossManager>::Find();
    auto boss = bosses ? bosses->ActiveBoss : plat::Ref<IBossController>();
    Enqueue(boss, ActionState::Appear);
    // With the 800 ms before it, the banner stays up for 2.5 seconds, and the boss enters behind
    // it.
    co_await plat::Delay(1700);
    if (IsDestroyed()) co_return;
    SetView(BossBattleAnim, false);
    // Returns at once if the boss came in during the banner.
    co_await WaitAppear(boss);
    if (IsDestroyed()) co_return;
    // The unit may have gone during the waits, so it is tested again before its image is read.
    if (unit) co_await ShowBadge(unit->StateImage, "Battle_UnitIcon_Select");
    if (IsDestroyed()) co_return;
    StartIntro();
}

// The stage's intro talk or attribute page runs first and calls BStart at its end.
void BattleManager::StartIntro() {
    const int stage = questData->StageID;
    if (stage == 15 || stage == 25 || stage == 46 || stage == 56 || stage == 66) {
        auto* scenario = Seam<IBattleScenario>::Find();
        // Without a scenario nobody would call BStart later, so the battle is started here.
        if (!scenario) {
            BStart();
            return;
        }
        switch (stage) {
            case 15:
                scenario->BossMount1();
                break;
            case 25:
                scenario->BossMenhera1();
                break;
            case 46:
                scenario->BossNetabare1();
                break;
            case 56:
                scenario->BossNetBenkei1();
                break;
            // Only stage 66 gets here, since the condition above lets no other stage through.
            default:
                scenario->BossArashiKing1();
                break;
        }
    } else if (stage == 19 && !IsCleared(19)) {
        // An opened page leaves the start to its own end; one that cannot be opened starts the
        // battle at once. Both together would run BStart twice.
        if (!OpenPage(kTutorialAttribute)) BStart();
    } else {
        BStart();
    }
}

// The opening stops when its scene goes (a run that ends or starts over mid-opening): after each wait the
// manager and the enemy side are looked up again, never kept across the wait.
plat::Task<> BattleManager::TrainerOpening(plat::Ref<UnitController> unit) {
    if (auto* trainers = Seam<ITrainerManager>::Find()) co_await trainers->TrainerCharaAppearSpeech();
    if (IsDestroyed()) co_return;
    Enqueue(unit, ActionState::Appear);
    co_await WaitAppear(unit);
    if (IsDestroyed()) co_return;
    // The lookup from before the waits is not reused, because the enemy side may have gone since.
    auto* trainers = Seam<ITrainerManager>::Peek();
    if (trainers) trainers->CheckTrainerToUnitWeakness();

    // One rare monster anywhere in the team, bench included, is enough for the rare banner and its
    // sound.
    bool isRare = false;
    if (trainers)
        for (const auto& trainer : trainers->Trainers) isRare = isRare || (trainer && trainer->TrainerData->IsRare);
    // The chosen banner is kept so that the same one is closed after the waits.
    const auto banner = isRare ? BattleRareAnim : BattleStartAnim;
    SetView(banner, true);
    PlaySE(isRare ? SE_RARE_BATTLE : SE_BATTLE_START);
    co_await plat::Delay(800);
    if (IsDestroyed()) co_return;

    trainers = Seam<ITrainerManager>::Peek();
    auto active = trainers ? trainers->ActiveTrainer : plat::Ref<ITrainerController>();
    // With no active trainer an empty entry is queued; Carry skips it and WaitAppear returns at
    // once, so the opening goes on.
    Enqueue(active, ActionState::Appear);
    co_await plat::Delay(1700);
    if (IsDestroyed()) co_return;
    SetView(banner, false);
    co_await WaitAppear(active);
    if (IsDestroyed()) co_return;

    if (unit) co_await ShowBadge(unit->StateImage, "Battle_UnitIcon_Select");
    if (IsDestroyed()) co_return;
    if (active && active->DeadIconImage) {
        co_await ShowBadge(active->DeadIconImage, "Battle_UnitIcon_Select");
        if (IsDestroyed()) co_return;
        active->DeadIconImage->SetEnabled(true);
    }
    co_await ReleaseBench();
    if (IsDestroyed()) co_return;
    if ((trainers = Seam<ITrainerManager>::Peek()))
        for (const auto& trainer : trainers->Trainers) {
            // The active monster is left out because it is already fighting and needs no wait
            // before a switch.
            if (!trainer || trainer == active) continue;
            trainer->IsChangeWait = true;
            trainer->ChangeStartCountDown();
        }
    // The conditions are tested in order, so the page opens only on stage 1 before its first
    // clear. If it opens, the state is left alone here; on any other stage, or when the page fails
    // to load, Play begins.
    if (questData->StageID != 1 || IsCleared(1) || !OpenPage(kTutorialBattle)) StateChange(BattleState::Play);
}

// Every party unit but the active one: locked, its start countdown running, its OK badge set and hidden.
plat::Task<> BattleManager::ReleaseBench() {
    auto units = UnitManager::Instance();
    if (!units) co_return;
    // A copy, because the loop is suspended at each badge and the manager's list could change in
    // between.
    const auto bench = units->Units;
    for (const auto& unit : bench) {
        // ActiveUnit is read on each pass, so a switch during the loop is taken into account for
        // the units still to come.
        if (!unit || unit == units->ActiveUnit) continue;
        unit->IsChangeWait = true;
        unit->ChangeStartCountDown();
        // Awaited unit by unit, so the countdowns start one after another, each once the badge
        // before it has loaded.
        co_await ShowBadge(unit->StateImage, "Battle_UnitIcon_OK");
        if (IsDestroyed()) co_return;
        // Checked again after the load. The badge is prepared but stays hidden at this point.
        if (unit && unit->StateImage) unit->StateImage->SetEnabled(false);
    }
}

// Returns without waiting, so a talk or page can call it as a plain function at its end.
void BattleManager::BStart() {
    BStartSteps().Forget();
}

// The enemy side gets no switch countdown here.
plat::Task<> BattleManager::BStartSteps() {
    co_await ReleaseBench();
    // Comes after the bench has been locked, so play does not begin with units whose countdown has
    // not started.
    StateChange(BattleState::Play);
}

// A page that is not packaged is logged and skipped, so the battle still starts.
bool BattleManager::OpenPage(std::string_view path) {
    auto page = plat::assets::Resources::Load<plat::Template>(path);
    if (!page) {
        plat::log::Error(fmt::format("The tutorial page \"{}\" is not packaged", path));
        return false;
    }
    // Placed under the battle canvas; true tells the caller that the page is up and that the start
    // must not be made here.
    plat::Instantiate(*page, FindTransform(kBattleCanvas));
    return true;
}

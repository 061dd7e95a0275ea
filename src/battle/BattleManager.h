#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "battle/BattleState.h"
#include "battle/Combatant.h"
#include "battle/TrainerBall.h"
#include "battle/UnitBall.h"
#include "battle/UnitController.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/MasterRef.h"
#include "foundation/PopupBase.h"
#include "foundation/SingletonManager.h"
#include "foundation/TextPool.h"
#include "net/QuestRecords.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/async/Task.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "shell/InstanceNeighbours.h"

// The director of the battle scene: the battle state, the action queue and the loop that carries out
// queued entrances and switches one at a time, the set-up and opening, speed, pause and menu.
// It serves the shell and the quest road as their battle director once its scene starts.
class BattleManager : public SingletonManager<BattleManager>, public IBattleDirector {
  public:
    // A queued action: the combatant (a party unit, an enemy, a trainer monster or a boss) and what to do.
    using Action = std::pair<plat::Ref<plat::Component>, ActionState>;

    static constexpr std::string_view kSpeed1Sprite = "Scene/Battle/Battle_Header_Speed1";
    static constexpr std::string_view kSpeed2Sprite = "Scene/Battle/Battle_Header_Speed2";
    static constexpr std::string_view kStopOnSprite = "Scene/Battle/Battle_Header_Stop_On";
    static constexpr std::string_view kStopOffSprite = "Scene/Battle/Battle_Header_Stop_Off";
    static constexpr std::string_view kBattleCanvas = "BreltBattleCanvas";
    static constexpr std::string_view kMenuPopUp = "BattleMenuPopUp";
    static constexpr std::string_view kTutorialAttribute = "Scene/BreltPrefab/Tutorial_Attribute";
    static constexpr std::string_view kTutorialBattle = "Scene/BreltPrefab/Tutorial_Battle";
    static constexpr std::string_view kTutorialRoulette = "Scene/BreltPrefab/Tutorial_EnemyRoulette";

    bool IsButtonLock = false;
    bool IsInitialize = false;
    bool IsTutorialRoulette = false;
    bool IsBattleStart = false;
    TextPool DamagePool;
    TextPool HealPool;
    // Producers append; the loop takes one a pass.
    std::deque<Action> actionQueue;
    // The battle state; created with Stop.
    plat::ReactiveProperty<BattleState> _State{BattleState::Stop};
    BattleState _BeforeState = BattleState::Stop;
    plat::Ref<plat::GameObject> panel;
    plat::Ref<plat::Text> TimerText;
    plat::ReactiveProperty<int32_t> CurrentEnemyCount{0};
    plat::ReactiveProperty<int32_t> DropItemCount{0};
    plat::Ref<plat::Animator> BattleStartAnim;
    plat::Ref<plat::Animator> BattleClearAnim;
    plat::Ref<plat::Animator> BattleRareAnim;
    plat::Ref<plat::Animator> BossBattleAnim;
    plat::Ref<plat::Animator> GameOverAnim;
    plat::Ref<plat::Animator> BattleRouletteCountAnim;
    plat::Ref<UnitBall> unitBall;
    // Found for battle types 2, 3 and 11 only.
    plat::Ref<TrainerBall> trainerBall;
    // The running stage's row.
    MasterRef<ClientMainQuestData::Data> questData;
    // Seconds left on the countdown.
    float BossCountDownTimer = 0.0f;
    plat::Ref<plat::Button> MenuButton;
    plat::Ref<plat::Button> PauseButton;
    plat::Ref<plat::Image> SpeedImage;
    plat::Ref<plat::SpriteRenderer> BackGroundImage;
    plat::Ref<plat::Animation> TimerAnimation;
    plat::Ref<plat::CanvasGroup> DeadFadeCanvas;
    plat::Ref<plat::Text> EnemyBuffText;
    plat::Ref<plat::Animation> EnemyRoulette;
    // The action the loop took last.
    Action action;
    // Copied into the statistics at a clear; nothing advances it.
    float time = 0.0f;
    std::string rouletteClip;
    float tmpTimeScale = 1.0f;
    bool isPause = false;
    bool isMenu = false;
    // One-shot countdown alerts, each set by the first step that shows its text.
    bool Is124Alert = false, Is123Alert = false, Is122Alert = false, Is121Alert = false, Is120Alert = false;
    bool Is64Alert = false, Is63Alert = false, Is62Alert = false, Is61Alert = false, Is60Alert = false;
    bool Is45Alert = false, Is30Alert = false;
    bool Is10Alert = false, Is9Alert = false, Is8Alert = false, Is7Alert = false, Is6Alert = false;
    bool Is5Alert = false, Is4Alert = false, Is3Alert = false, Is2Alert = false, Is1Alert = false;

    BattleState CurrentState() const { return _State.Value(); }
    // Remembers the state it replaces. Once the battle has ended (StageClear, GameOver, Retire) it is
    // refused with a log line, so nothing late hides or resumes an ended battle.
    void StateChange(BattleState state);
    // Back to the state the last StateChange replaced; refused the same way once the battle has ended.
    void StateBack();
    bool CheckState(BattleState state) const { return CurrentState() == state; }
    void Enqueue(plat::Ref<plat::Component> combatant, ActionState what) { actionQueue.emplace_back(combatant, what); }

    // Builds both sides and loads the stage; ends in Initialize. A failure logs its cause, lowers the
    // loading overlay and opens the communication-error dialog, whose end button goes back to the title.
    plat::Task<> Initialize() override;
    // The opening sequence, started by the watcher on Ready.
    plat::Task<> BattleStart();
    // Finishes the opening of the stages whose intro talk or attribute page runs first.
    void BStart();

    // One 0.1 s countdown step, awaited by the party's tick: the skill gauge fills, the timer shows and
    // counts down, and at 0 or below the battle is lost.
    plat::Task<> TimerCount();
    // Spins the enemy roulette (no 1 at 120 s, 2 at 60 s) and returns when the drawn clip has played.
    plat::Task<> RouletteWait(int no);
    // Animates EnemyBuffText through the four buff names, then shows the ability's own line and blinks.
    plat::Task<> ShuttleEnemuBuffText(int abilityID);

    // The speed button.
    void SpeedChange();
    // Applies a speed without saving it.
    void SpeedChange(int speed);
    void PauseChange();
    void MenuPopup(bool isActive);
    void StopBattle() {}
    // The server-state check of the result and retry screens: true when it opened a stopping popup.
    static plat::Task<bool> VersionPopUp_Battle();
    // The play-time reminder: true when it opened one.
    static plat::Task<bool> AlertCheck();

    // The end routines, started by the watcher.
    plat::Task<> BattleClear();
    plat::Task<> GameOver();
    plat::Task<> Retire();
    // The result screen, after the stage's end scenario when it has not been seen through yet. An absent
    // answer opens the communication-error dialog instead.
    plat::Task<> PopupShow(std::shared_ptr<MainQuestEndRes> res, int stageID);
    plat::Task<> PopupShow(std::shared_ptr<DailyQuestEndRes> res, int stageID);
    plat::Task<> PopupShow(std::shared_ptr<MainStageEndRes> res, int stageID);
    // Fades DeadFadeCanvas in and out, 0.5 s each way.
    plat::Task<> DeadFadeAnim();

    // The loop's task (ends at StageClear, or failed).
    const plat::Task<>& LoopTask() const { return loop_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> Loop();
    plat::Task<> Carry(Action next);
    plat::Task<> ChangeEnemySide(plat::Ref<Combatant> enemy);
    plat::Task<> MenuOpen();
    void MenuClose();
    void OnStateReported(BattleState state);
    plat::Task<> InitializeSteps();
    plat::Task<> BuildSides();
    void StartMusic(const std::string& clipName);
    void FailInitialize(const std::string& cause);
    plat::Task<> BossOpening(plat::Ref<UnitController> unit);
    plat::Task<> TrainerOpening(plat::Ref<UnitController> unit);
    void StartIntro();
    plat::Task<> ReleaseBench();
    plat::Task<> BStartSteps();
    bool OpenPage(std::string_view path);
    plat::Task<> Alert(const std::string& shown);
    plat::Task<> Spin(int no);
    bool IsRouletteStage() const;
    void StopStageMusic();
    void DestroyRoulette();
    plat::Task<> OpenGameOverPopup();
    template <class Popup, class Res>
    plat::Task<> OpenResult(std::shared_ptr<Res> res, int stageID, bool withScenario);
    plat::Task<> EndScenario(int stageID);
    bool ShowEndFailure();
    void FreezeFighters(bool isStop);

    plat::Task<> loop_;
    std::string initStep_;
    std::shared_ptr<plat::Template> damageTemplate_;
    std::shared_ptr<plat::Template> healTemplate_;
    std::shared_ptr<plat::Sprite> backGround_;
    std::shared_ptr<plat::AudioClip> music_;
    plat::Ref<plat::GameObject> rouletteRoot_;
    plat::Ref<PopupBase> menuPopup_;
};

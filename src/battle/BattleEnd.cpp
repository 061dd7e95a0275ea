/*
 * Runs the end of a battle: banner, music and voice, the end request to the server, then the
 * result or game-over popup. BattleClear picks the request by the kind of stage and gives the
 * answer to PopupShow, whose overloads choose the popup and whether the end scenario plays, and
 * leave the rest to OpenResult. GameOver and Retire share OpenGameOverPopup, but only GameOver
 * reports to the server. The long sequences hold a Ref to the manager and test it after a wait,
 * because the manager can be destroyed while they are suspended.
 */
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/BattlePopups.h"
#include "battle/EnemySide.h"
#include "battle/MissionManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/ScenarioManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "net/ErrorNetwork.h"
#include "net/HomeService.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ui/WidgetTweens.h"

namespace {

constexpr int SE_CLEAR = 11;
constexpr int SE_GAME_OVER = 12;
constexpr int kScenarioStarted = 1;
constexpr int kScenarioSeen = 200;
const plat::Vector3 kBannerPosition{-1000.0f, 123.0f, 0.0f};

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

void SetView(const plat::Ref<plat::Animator>& banner, bool isView) {
    if (banner) banner->SetBool("Is_View", isView);
}

plat::Ref<plat::Transform> BattleCanvas() {
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    return canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
}

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

// Loads a template, instantiates it under the battle canvas and hands the template back; the clone's
// component P, empty when the template is missing or carries none.
template <class P>
plat::Task<plat::Ref<P>> OpenPopup(std::string_view name) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return plat::Ref<P>();
    std::shared_ptr<plat::Template> popup;
    try {
        popup = co_await loader->Load<plat::Template>(std::string(name));
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The popup \"{}\" could not be loaded: {}", name, e.what()));
        co_return plat::Ref<P>();
    }
    auto clone = plat::Instantiate(*popup, BattleCanvas());
    // Pairs with the Load above. The template is given back only once the clone exists, since
    // Instantiate reads from it.
    loader->Release(popup);
    auto component = clone->GetComponent<P>();
    if (!component) plat::log::Error(fmt::format("The popup \"{}\" has no component of its kind", name));
    co_return component;
}

// An end request that throws (a transport failure) counts as one that resolved to nothing.
template <class Make>
auto Request(const char* what, Make make) -> decltype(make()) {
    // The return type is taken from make(), so one wrapper serves requests with different answers,
    // as long as the answer can be made from nullptr. The callable is taken by value and lives in
    // this coroutine's frame, so a temporary lambda outlasts the wait.
    try {
        // The call is made inside the try, so a request that throws while it is being created is
        // caught as well as one that fails while awaited.
        auto call = make();
        co_return co_await call;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("{} failed: {}", what, e.what()));
    }
    co_return nullptr;
}

}  // namespace

void BattleManager::StopStageMusic() {
    auto sound = SoundManager::Instance();
    if (!sound) return;
    // Without quest data the stage counts as 0, which matches neither special case, so only
    // channel 3 is stopped.
    const int stage = questData ? questData->StageID : 0;
    // The battle music always plays on channel 3; the two stages with their own channel stop it too.
    if (stage == 101) sound->StopBGM(6);
    if (stage == 4) sound->StopBGM(4);
    sound->StopBGM(3);
}

// Clearing the Ref makes a second call do nothing, so the end sequences can call this whether or
// not a roulette is left.
void BattleManager::DestroyRoulette() {
    if (rouletteRoot_) plat::Destroy(rouletteRoot_);
    rouletteRoot_ = nullptr;
}

plat::Task<> BattleManager::BattleClear() {
    plat::log::Info("BattleClear");
    plat::Ref<BattleManager> self(this);
    // A skill still active at the win is ended through DeadFinish before the first wait, so it
    // does not run on under the clear banner.
    if (auto unit = ActiveUnit(); unit && unit->IsSkillActive && unit->UnitSkill) unit->UnitSkill->DeadFinish();
    // The player may have been fighting at double speed; the ending starts from normal speed
    // again.
    plat::Time::SetTimeScale(1.0f);
    co_await plat::Delay(1000);
    if (!self) co_return;
    if (auto end = plat::GameObject::Find("BattleEnd")) end->GetTransform()->SetLocalPosition(kBannerPosition);
    SetView(BattleClearAnim, true);
    StopStageMusic();
    PlaySE(SE_CLEAR);
    if (auto unit = ActiveUnit(); unit && unit->Sound) unit->Sound->VoiceWin();
    co_await plat::Delay(3000);
    if (!self) co_return;
    SetView(BattleClearAnim, false);
    if (panel) panel->SetActive(true);
    auto missions = MissionManager::Instance();
    // Written before the request and the popup, so the mission already holds the battle's time
    // when the result is shown.
    if (missions && missions->mission) missions->mission->ElspsedTime = time;
    DestroyRoulette();

    // A slot without a unit stays at 0, and units past the third are not read because the rate is
    // made from three values. Two units at 1.0 and 0.5 give 1.0, 0.5 and 0.0.
    float rates[3] = {0.0f, 0.0f, 0.0f};
    if (auto units = UnitManager::Instance())
        for (int i = 0; i < 3 && i < static_cast<int>(units->Units.size()); ++i)
            if (units->Units[i]) rates[i] = units->Units[i]->CurrentHpRate();
    // Without quest data the stage that UserManager holds for the sortie is used, so the right
    // kind of end request can still be chosen.
    const int stageID = questData ? questData->StageID : UserManager::SallyStageID;
    // The daily request takes only the result. Clear time and HP rate are worked out further down,
    // for the main quest alone.
    if (Sortie::IsDailyStage(stageID)) {
        auto res = co_await Request("DailyQuestEnd", [] { return Service::DailyQuestEnd(BattleResult::Clear); });
        if (self) co_await PopupShow(res, stageID);
        co_return;
    }
    const int clearTime = Sortie::ClearTime(BossCountDownTimer);
    const float hpRate = Sortie::HpRate(rates[0], rates[1], rates[2]);
    auto res =
        co_await Request("MainQuestEnd", [=] { return Service::MainQuestEnd(BattleResult::Clear, clearTime, hpRate); });
    if (self) co_await PopupShow(res, stageID);
}

plat::Task<> BattleManager::GameOver() {
    plat::log::Info("GameOver");
    plat::Ref<BattleManager> self(this);
    plat::Time::SetTimeScale(1.0f);
    // Drops the actions still waiting, so none of them is taken from the queue during the
    // game-over sequence.
    actionQueue.clear();
    SetView(GameOverAnim, true);
    StopStageMusic();
    PlaySE(SE_GAME_OVER);
    co_await plat::Delay(2000);
    if (!self) co_return;
    // In a boss battle the boss speaks its winning line and the player's unit stays silent, even
    // if no boss is found. In other battles the active unit speaks its losing line.
    if (questData && questData->BattleType == static_cast<int32_t>(BattleType::BossBattle)) {
        auto* bosses = Seam<IBossManager>::Find();
        if (bosses && bosses->ActiveBoss && bosses->ActiveBoss->Sound) bosses->ActiveBoss->Sound->VoiceWin();
    } else if (auto unit = ActiveUnit(); unit && unit->Sound) {
        unit->Sound->VoiceLose();
    }
    co_await plat::Delay(700);
    if (!self) co_return;
    // The popup comes before the report, the reverse of BattleClear. It needs nothing from the
    // answer, so a slow or failing server does not hold the player up.
    co_await OpenGameOverPopup();
    if (!self) co_return;
    // The answer is not used; a failure is only logged.
    co_await Request("MainQuestEnd", [] { return Service::MainQuestEnd(BattleResult::GameOver, -1, -1); });
}

// Opens like GameOver, but has one longer wait, no voice line and no end request.
plat::Task<> BattleManager::Retire() {
    plat::log::Info("Retire");
    plat::Ref<BattleManager> self(this);
    plat::Time::SetTimeScale(1.0f);
    actionQueue.clear();
    SetView(GameOverAnim, true);
    StopStageMusic();
    PlaySE(SE_GAME_OVER);
    co_await plat::Delay(2500);
    if (self) co_await OpenGameOverPopup();
}

plat::Task<> BattleManager::OpenGameOverPopup() {
    plat::Ref<BattleManager> self(this);
    SetView(GameOverAnim, false);
    if (panel) panel->SetActive(true);
    auto popup = co_await OpenPopup<GameOverPopupBase>(GameOverPopupBase::kTemplate);
    if (popup) popup->Init();
    // The popup is initialised even if the manager went away during the load, since it is an
    // object of its own. Only the roulette, a member, needs the manager alive.
    if (self) DestroyRoulette();
}

plat::Task<> BattleManager::DeadFadeAnim() {
    if (!DeadFadeCanvas) co_return;
    // Half a second to full opacity and half a second back. The first tween is awaited, so the two
    // never pull at the same value at once.
    auto in = plat::Tweens::Fade(DeadFadeCanvas, 1.0f, 0.5f);
    co_await TweenExt::GetAwaiter(in);
    if (!DeadFadeCanvas) co_return;
    auto out = plat::Tweens::Fade(DeadFadeCanvas, 0.0f, 0.5f);
    co_await TweenExt::GetAwaiter(out);
}

// The sortie is settled (or in doubt) on the server, so an absent answer offers no retry: the player goes
// back to the title. Under the sign-in-again overlay that overlay leads the way instead.
bool BattleManager::ShowEndFailure() {
    plat::log::Error("The battle's end request gave no answer; no result is shown");
    auto loading = Loading::Instance();
    if (loading && loading->IsAuth()) return true;
    if (auto dialog = ErrorNetwork::Instance()) dialog->ShowBackToTitle("通信に失敗しました。\nタイトルに戻ります。");
    return true;
}

// Plays the stage's end scenario once it has not been seen through: started (1), played, seen (200).
plat::Task<> BattleManager::EndScenario(int stageID) {
    (void)stageID;
    if (!questData || questData->EndScenario.empty()) co_return;
    // A copy in the coroutine's frame: it outlasts the waits below and the lambdas can capture it
    // by reference. No member is read after the first wait.
    const std::string name = questData->EndScenario;
    if (UserManager::PropertyCheck(name)) co_return;
    co_await Request("PlayerPropertyUp", [&] { return Service::PlayerPropertyUp(name, kScenarioStarted); });
    // Raised locally even when the request failed, because Request turns a failure into an empty
    // answer that is not looked at here. The scenario therefore plays without waiting for a retry.
    UserManager::PropertyUp(name, kScenarioStarted);
    if (auto scenario = ScenarioManager::Instance()) {
        scenario->StartScenario(name);
        co_await scenario->CheckScenario();
    }
    co_await Request("PlayerPropertyUp", [&] { return Service::PlayerPropertyUp(name, kScenarioSeen); });
    UserManager::PropertyUp(name, kScenarioSeen);
}

template <class Popup, class Res>
plat::Task<> BattleManager::OpenResult(std::shared_ptr<Res> res, int stageID, bool withScenario) {
    plat::Ref<BattleManager> self(this);
    // A missing answer ends here, before the scenario, so a battle without a result does not mark
    // its end scenario as started or seen.
    if (!res) {
        ShowEndFailure();
        co_return;
    }
    if (withScenario) co_await EndScenario(stageID);
    if (!self) co_return;
    auto popup = co_await OpenPopup<Popup>(Popup::kTemplate);
    if (!popup) co_return;
    co_await popup->Init(res, stageID);
    // Init can take a while and the popup may be destroyed meanwhile, so it is tested again before
    // its transform is used.
    if (!popup) co_return;
    // The scaling comes after Init, so the popup reaches full size with its content already filled
    // in.
    auto tween = plat::Tweens::Scale(popup->GetTransform(), 1.0f, 0.3f);
    co_await TweenExt::GetAwaiter(tween);
}

plat::Task<> BattleManager::PopupShow(std::shared_ptr<MainQuestEndRes> res, int stageID) {
    co_await OpenResult<ResultPopupBase>(std::move(res), stageID, true);
}

plat::Task<> BattleManager::PopupShow(std::shared_ptr<DailyQuestEndRes> res, int stageID) {
    co_await OpenResult<DailyResultPopupBase>(std::move(res), stageID, true);
}

// This kind of answer uses the same popup as a main quest but passes false, so no end scenario
// plays before it.
plat::Task<> BattleManager::PopupShow(std::shared_ptr<MainStageEndRes> res, int stageID) {
    co_await OpenResult<ResultPopupBase>(std::move(res), stageID, false);
}

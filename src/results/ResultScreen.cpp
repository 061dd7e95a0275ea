/*
 * Drives what the battle result screens have in common: the cycling arrow icons, the coin
 * count-up, the wait for the drop and the two ways off the screen. The work runs in coroutines
 * that keep a plat::Ref to the screen's component and test it after a suspension, because the
 * screen can be destroyed while they wait. ArmButtons ties the two buttons to OK and Retry, which
 * share leaving_ so that whichever starts first shuts the other out. Derived screens supply the
 * component, the coin amount and the variations through virtual methods.
 */
#include "results/ResultScreen.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "data/player/UserManager.h"
#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "shell/InstanceNeighbours.h"
#include "shell/Neighbour.h"

namespace {

constexpr int SE_COIN_COUNT = 98;
constexpr int kFrameMs = 75;
constexpr float kFrameSeconds = 0.075f;

// One arrow run: the frame number cycles 1, 2, 3 while t stays within the bound (single precision).
template <class Show>
plat::Task<> CycleFrames(plat::Ref<plat::Component> owner, int& no, float bound, Show show) {
    // t grows by the nominal step, not by measured time, so late delays lengthen the run but do
    // not drop frames. With a bound of 1.0 the last t is about 0.975, which makes 14 frames; a run
    // that began at frame 1 leaves no at 3 for the next.
    for (float t = 0.0f; t <= bound; t += kFrameSeconds) {
        // Tested before show, whose lambda reaches into the screen through a raw this.
        if (!owner) co_return;
        show(no);
        // Advanced before the delay, since no refers to a field of the screen, which may be gone
        // afterwards.
        no = no % 3 + 1;
        co_await plat::Delay(kFrameMs);
    }
}

void SetSprite(const plat::Ref<plat::Image>& image, const std::shared_ptr<plat::Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

// The director of the freshly loaded battle scene.
NeighbourRef<IBattleDirector> LoadedDirector() {
    // Takes the first director found under any loaded scene of this name. The result is empty when
    // there is none, so the caller has to test it.
    for (int i = 0; i < plat::SceneManager::SceneCount(); ++i) {
        const auto scene = plat::SceneManager::GetSceneAt(i);
        if (scene.Name() != "Battle") continue;
        for (const auto& root : scene.GetRootGameObjects())
            for (const auto& object : root->GetComponentsInChildren<plat::Transform>(true))
                if (auto director = NeighbourRef<IBattleDirector>::On(object->GetGameObject())) return director;
    }
    Neighbour<IBattleDirector>::LogMissing();
    return {};
}

}  // namespace

plat::Task<> ResultScreen::ExpGuageAnim() {
    const auto show = [this](int no) {
        const auto& sprite = no == 1 ? UpIcon1 : no == 2 ? UpIcon2 : UpIcon3;
        SetSprite(Unit1UpIcon, sprite);
        SetSprite(Unit2UpIcon, sprite);
        SetSprite(Unit3UpIcon, sprite);
    };
    co_await CycleFrames(plat::Ref<plat::Component>(&Screen()), GuageNo, 1.5f, show);
}

plat::Task<> ResultScreen::MoneyGuageAnim() {
    const auto show = [this](int no) { SetSprite(MoneyUpIcon, no == 1 ? UpIcon1 : no == 2 ? UpIcon2 : UpIcon3); };
    co_await CycleFrames(plat::Ref<plat::Component>(&Screen()), MoneyNo, 1.0f, show);
}

// Counts on from the number the text shows, not from a stored total: "120" with 30 to add runs
// from 120 to 150. Where CountsNoMoney is true, an amount of 0 still plays the count and its
// sound.
void ResultScreen::AddMoneyUp() {
    const int add = AddMoney();
    if (!CoinText || (add <= 0 && !CountsNoMoney())) return;
    const std::string& shown = CoinText->GetText();
    int from = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), from);
    // from_chars accepts a leading number and stops there, so "1,200" would pass as 1 without the
    // test on end.
    if (error != std::errc() || end != shown.data() + shown.size()) {
        plat::log::Warning(fmt::format("The coin text \"{}\" is no number; counting from 0", shown));
        from = 0;
    }
    auto text = CoinText;
    // Shared by the getter and the setter, which both outlive this call.
    auto value = std::make_shared<int>(from);
    auto tween = plat::Tweens::ToInt([value] { return *value; },
                                     [text, value](int v) {
                                         *value = v;
                                         if (text) text->SetText(std::to_string(v));
                                     },
                                     from + add, 1.0f);
    tween.OnStart([] {
        if (auto sound = SoundManager::Instance()) sound->PlaySE(SE_COIN_COUNT);
    });
    tween.SetLink(Screen().GetGameObject());
}

plat::Task<> ResultScreen::WaitDrop() {
    // Also ends when the screen is gone, so a finished wait does not prove that the flag was set.
    // self is tested first because IsDropEff is read through this.
    plat::Ref<plat::Component> self(&Screen());
    while (self && !IsDropEff) co_await plat::Delay(100);
}

void ResultScreen::ArmButtons() {
    if (Ok) {
        // Clearing first keeps a second call from stacking handlers, which would start the action
        // twice on one tap.
        Ok->Clicked().RemoveAllListeners();
        Ok->Clicked().AddListener([this] { OK().Forget(); });
    }
    if (Rematch) {
        Rematch->Clicked().RemoveAllListeners();
        Rematch->Clicked().AddListener([this] { Retry().Forget(); });
    }
    SetButtons(true);
}

void ResultScreen::SetButtons(bool usable) {
    if (Ok) Ok->SetInteractable(usable);
    if (Rematch) Rematch->SetInteractable(usable);
}

plat::Task<> ResultScreen::OK() {
    if (leaving_) co_return;
    // Nothing in OK clears this again: the screen is either destroyed or left for the home scene.
    leaving_ = true;
    SetButtons(false);
    plat::Ref<plat::Component> self(&Screen());
    const bool stopped = co_await BattleManager::VersionPopUp_Battle();
    if (!self) co_return;
    if (stopped) {
        plat::Destroy(Screen().GetGameObject());
        co_return;
    }
    if (HidesOnOk()) Screen().GetGameObject()->SetActive(false);
    if (auto loading = Loading::Instance()) loading->On(false);
    auto load = plat::SceneManager::LoadScene("Home");
    co_await load;
    if (!self) co_return;
    if (auto loading = Loading::Instance()) loading->Off();
}

plat::Task<> ResultScreen::Retry() {
    if (leaving_) co_return;
    leaving_ = true;
    SetButtons(false);
    plat::Ref<plat::Component> self(&Screen());
    // Makes the screen usable again after a refused rematch. It tests self because it is called
    // after awaits.
    const auto again = [this, self] {
        if (!self) return;
        leaving_ = false;
        SetButtons(true);
    };
    if (co_await BattleManager::VersionPopUp_Battle()) {
        if (self) plat::Destroy(Screen().GetGameObject());
        co_return;
    }
    if (!self) co_return;
    if (co_await BattleManager::AlertCheck()) {
        again();
        co_return;
    }
    auto battle = BattleManager::Instance();
    const std::int32_t stageID = battle && battle->questData ? battle->questData->StageID : UserManager::SallyStageID;
    const bool started = co_await StartAgain(stageID);
    if (!self) co_return;
    if (!started) {
        again();
        co_return;
    }
    auto load = plat::SceneManager::LoadScene("Battle");
    co_await load;
    // Needs no test of self, as nothing from here on touches the old screen.
    if (auto next = LoadedDirector()) next->Initialize().Forget();
}

plat::Task<bool> ResultScreen::StartAgain(std::int32_t stageID) {
    auto call = Service::OrFailed(Service::MainQuestStart(stageID));
    const auto res = co_await call;
    // The sortie is stored only when the server answered, so false covers both a failed call and a
    // sortie that did not begin.
    co_return res&& Sortie::Begin(stageID, *res);
}

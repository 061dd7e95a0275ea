/*
 * Leads the player from the host's greeting to the tutorial draw. A phase sets the speech, shows
 * the mask for its target and attaches the next phase to a tap; after the first draw, Phase4
 * offers retry and OK, and a retry comes back to Phase4. The object hides itself during a draw and
 * is shown again by DrawThenPhase4.
 */
#include "tutorial/TutorialGacha.h"

#include <string>

#include "foundation/Loading.h"
#include "net/GachaService.h"
#include "net/OrFailed.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"
#include "tutorial/TutorialGachaPlayer.h"

namespace {

void Overlay(bool on) {
    if (auto loading = Loading::Instance()) on ? loading->On(false) : loading->Off();
}

}  // namespace

void TutorialGacha::Navigator(bool shown) {
    for (const auto& object : {OverlayObj, OlbrinObj, MessageFrameObj, MessageObj}) tutorial::Show(object, shown);
}

void TutorialGacha::Phase1() {
    handler.Attach(tapGesture, [this] {
        if (Message) Message->SetText("チートガチャは奪われたけど\n最後のチケットがここにある");
        Phase2();
    });
}

void TutorialGacha::Phase2() {
    if (Message) Message->SetText("ここまで頑張った報酬として\nガチャを引かせてあげるわ");
    tutorial::Show(GachaIconMask, true);
    handler.Attach(tapGestureGachaIcon, [this] { Phase2_1(); });
}

void TutorialGacha::Phase2_1() {
    ToGachaPage().Forget();
}

plat::Task<> TutorialGacha::ToGachaPage() {
    const plat::Ref<TutorialGacha> self(this);
    if (auto ui = UIManager::Instance()) ui->TutorialGacha().Forget();
    Navigator(false);
    tutorial::Show(GachaIconMask, false);
    tutorial::SetPanel(true);
    // The page change above is not awaited. The navigator stays hidden and the panel up for a
    // fixed three seconds in its place.
    co_await plat::Delay(3000);
    if (!self) co_return;
    Navigator(true);
    Phase2_2();
    tutorial::SetPanel(false);
}

void TutorialGacha::Phase2_2() {
    if (Message) Message->SetText("最後のガチャくらいはSRキャラを保証してあげる");
    handler.Attach(tapGesture, [this] { Phase3(); });
}

void TutorialGacha::Phase3() {
    tutorial::Show(GachaIconMask, false);
    if (Message)
        Message->SetText(
            "<size=80%>このガチャからは9種のキャラが出てくるわ\n何度も引き直せるから、とにかく引いてみなさい");
    tutorial::Show(GachaStartMask, true);
    handler.Attach(tapGestureGachaStart, [this] {
        plat::log::Info("Start");
        DrawThenPhase4(true).Forget();
    });
}

void TutorialGacha::Phase4() {
    Navigator(false);
    tutorial::Show(RetryTap, true);
    tutorial::Show(OkTap, true);
    // Retry and OK wait at the same time, so they have a handler each, and a tap on one detaches
    // the other. After a retry, Phase4 attaches both again.
    retryHandler.Attach(tapGestureRetry, [this] {
        okHandler.Detach();
        DrawThenPhase4(false).Forget();
    });
    okHandler.Attach(tapGestureOk, [this] { retryHandler.Detach(); });
}

plat::Task<> TutorialGacha::DrawThenPhase4(bool fromStart) {
    const plat::Ref<TutorialGacha> self(this);
    auto draw = Draw();
    const bool drawn = co_await draw;
    if (!self) co_return;
    GetGameObject()->SetActive(true);
    // A failed first draw goes back to Phase3, because Draw hid the start mask and it has to be
    // shown again. A failed retry returns to Phase4, where the zones are armed once more.
    if (drawn)
        Phase4();
    else if (fromStart)
        Phase3();
    else
        Phase4();
}

plat::Task<bool> TutorialGacha::Draw() {
    const plat::Ref<TutorialGacha> self(this);
    tutorial::SetPanel(true);
    Overlay(true);
    GetGameObject()->SetActive(false);
    tutorial::Show(GachaStartMask, false);
    if (auto root = plat::GameObject::Find(TutorialGachaPlayer::kRegularRoot)) plat::Destroy(root);
    auto call = Service::OrFailed(Service::TutorialGachaPlay(), -1);
    const int unitID = co_await call;
    plat::Ref<TutorialGachaPlayer> player;
    // -1 is the fallback for a failed call. The player stays empty then, and also when Place could
    // not make one, so a single test below covers both.
    if (unitID != -1 && self) {
        auto place = TutorialGachaPlayer::Place(GetTransform(), unitID);
        player = co_await place;
    }
    // Lowered before the test, so the screen is freed whether or not there is a film to play.
    Overlay(false);
    tutorial::SetPanel(false);
    if (!player) co_return false;
    auto play = player->Play();
    co_await play;
    co_return true;
}

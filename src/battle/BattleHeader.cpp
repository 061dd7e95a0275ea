/*
 * Handles the speed, pause and menu buttons and runs two checks that can show a popup over the
 * battle. Pause and menu shut each other out, which lets them share tmpTimeScale: each stores the
 * running scale, stops time with 0 and puts the scale back on leaving. Both switch the battle
 * state to Pause, but leaving a pause sets Play while closing the menu calls StateBack.
 */
#include <exception>
#include <string>

#include "battle/BattleManager.h"
#include "battle/BattlePopups.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Sprite.h"
#include "shell/ServerStateCheck.h"

namespace {

void ShowSprite(const plat::Ref<plat::Image>& image, std::string_view path) {
    if (!image) return;
    auto sprite = plat::assets::Resources::Load<plat::Sprite>(path);
    if (!sprite) plat::log::Error("The header sprite \"" + std::string(path) + "\" is not packaged");
    image->SetSprite(sprite);
}

plat::Ref<plat::Image> ImageOf(const plat::Ref<plat::Button>& button) {
    return button ? button->GetComponent<plat::Image>() : plat::Ref<plat::Image>();
}

plat::Ref<plat::Transform> BattleCanvas() {
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    return canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
}

bool IsFirstTutorialStage(const MasterRef<ClientMainQuestData::Data>& quest) {
    // Holds for stage 1 until a clear is on record: no record at all and a record that is not
    // cleared both count as the first time.
    if (!quest || quest->StageID != 1) return false;
    auto cleared = UserManager::MainQuestFind(1);
    return !(cleared && cleared->IsClear);
}

}  // namespace

void BattleManager::SpeedChange() {
    const BattleState state = CurrentState();
    // During a pause or an open menu the time scale is 0, and a speed change would set the battle
    // running again behind it.
    if (isPause || isMenu || (state != BattleState::Ready && state != BattleState::Play)) return;
    const int speed = plat::Time::TimeScale() != 1.0f ? 1 : 2;
    SpeedChange(speed);
    // Only the button stores the choice; the overload that takes a number just applies it.
    UserManager::BattleSpeedChange(speed);
}

// Only 1 means normal speed. Any other number, 3 included, gives a scale of 2 and the second
// sprite.
void BattleManager::SpeedChange(int speed) {
    plat::Time::SetTimeScale(speed == 1 ? 1.0f : 2.0f);
    ShowSprite(SpeedImage, speed == 1 ? kSpeed1Sprite : kSpeed2Sprite);
}

void BattleManager::PauseChange() {
    if (!isPause) {
        if (isMenu || !IsBattleStart || !IsBattleRunning(CurrentState())) return;
        StateChange(BattleState::Pause);
        isPause = true;
        // Has to be read before the scale is set to 0; otherwise leaving the pause would restore 0
        // and the battle would stay frozen.
        tmpTimeScale = plat::Time::TimeScale();
        plat::Time::SetTimeScale(0.0f);
        ShowSprite(ImageOf(PauseButton), kStopOnSprite);
        return;
    }
    isPause = false;
    plat::Time::SetTimeScale(tmpTimeScale);
    ShowSprite(ImageOf(PauseButton), kStopOffSprite);
    StateChange(BattleState::Play);
}

void BattleManager::MenuPopup(bool isActive) {
    if (IsFirstTutorialStage(questData)) return;
    // A request to open while the menu is up falls through to MenuClose, so one button both opens
    // and closes.
    if (isActive && !isMenu) {
        MenuOpen().Forget();
        return;
    }
    MenuClose();
}

plat::Task<> BattleManager::MenuOpen() {
    if (isPause || !IsBattleStart || CurrentState() != BattleState::Play) co_return;
    StateChange(BattleState::Pause);
    // Set before the popup is loaded, so presses on pause and speed are already refused during
    // that wait.
    isMenu = true;
    tmpTimeScale = plat::Time::TimeScale();
    plat::Time::SetTimeScale(0.0f);
    plat::Ref<BattleMenuPopupBase> popup;
    if (auto loader = AssetLoader::Instance()) {
        try {
            popup = co_await loader->LoadInstantiate<BattleMenuPopupBase>(std::string(kMenuPopUp), BattleCanvas());
        } catch (const std::exception&) {
            popup = nullptr;
        }
    }
    // A menu that cannot open must not leave the battle standing still behind nothing.
    if (!popup) {
        plat::log::Error("The menu \"BattleMenuPopUp\" could not be opened");
        MenuClose();
        co_return;
    }
    menuPopup_ = popup;
    popup->Init();
}

// A second press of the menu button closes the menu popup too; the popup's own close arrives here while
// it is already closing.
void BattleManager::MenuClose() {
    if (!isMenu) return;
    // Cleared before anything else, so a call that comes back while the popup closes stops at the
    // check above and does not restore time and state twice.
    isMenu = false;
    plat::Time::SetTimeScale(tmpTimeScale);
    StateBack();
    if (auto popup = menuPopup_; popup && !popup->IsClosing()) popup->ClosePopupFast(true);
    menuPopup_ = nullptr;
}

// False means there was nothing to show; true comes only after ShowPopup has finished.
plat::Task<bool> BattleManager::VersionPopUp_Battle() {
    auto path = ServerStateCheck::StoppingPopup();
    if (!path) co_return false;
    co_await ServerStateCheck::ShowPopup(*path, BattleCanvas());
    co_return true;
}

// When the reminder is due, the result is whatever ShowPlayTimeReminder answers, not a fixed true
// as in VersionPopUp_Battle.
plat::Task<bool> BattleManager::AlertCheck() {
    if (!ServerStateCheck::IsPlayTimeReminderDue()) co_return false;
    co_return co_await ServerStateCheck::ShowPlayTimeReminder(BattleCanvas());
}

/*
 * Leads through two taps: the first clears the navigator and shows Mask1, the second opens the
 * present box and starts the flag's write.
 */
#include "tutorial/TutorialPresent.h"

#include "shell/UIManager.h"

void TutorialPresent::Phase1() {
    handler.Attach(tapGesture, [this] {
        tutorial::Show(Olbrin, false);
        tutorial::Show(MessageFrame, false);
        tutorial::Show(MessageObj, false);
        tutorial::Show(Mask1, true);
        Phase2();
    });
}

void TutorialPresent::Phase2() {
    handler.Attach(tapGesturePresent, [this] {
        if (auto ui = UIManager::Instance()) ui->PresentPopUp().Forget();
        Phase3().Forget();
    });
}

plat::Task<> TutorialPresent::Phase3() {
    const plat::Ref<TutorialPresent> self(this);
    tutorial::SetPanel(true);
    auto write = tutorial::WriteFlag("TutorialPresent1");
    co_await write;
    tutorial::SetPanel(false);
    // Tested because the object may have gone during the write.
    if (self) plat::Destroy(GetGameObject());
}

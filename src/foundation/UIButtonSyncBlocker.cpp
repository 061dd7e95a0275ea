#include "foundation/UIButtonSyncBlocker.h"

#include "platform/async/Delay.h"
#include "platform/async/Task.h"

namespace {

// Only the wait runs off the main thread; the release is resumed through the main-thread queue and
// touches nothing but the shared event, so it is safe after the clicked blocker is gone.
plat::Task<> ReleaseAfter(int ms) {
    co_await plat::WorkerDelay(ms);
    UIButtonSyncBlocker::IntaractableSyncEvent.Invoke(true);
}

}  // namespace

void UIButtonSyncBlocker::Awake() {
    if (!_SyncUIButton) _SyncUIButton = GetComponent<plat::Button>();
    syncHandler_ =
        IntaractableSyncEvent.Add(plat::Ref<UIButtonSyncBlocker>(this), &UIButtonSyncBlocker::SyncIntaractable);
    if (_SyncUIButton)
        _SyncUIButton->Clicked().AddListener(plat::Ref<UIButtonSyncBlocker>(this), &UIButtonSyncBlocker::OnClickEvent);
}

void UIButtonSyncBlocker::OnDestroy() {
    IntaractableSyncEvent.Remove(syncHandler_);
}

void UIButtonSyncBlocker::OnClickEvent() {
    if (!_SyncUIButton->Interactable()) return;
    IntaractableSyncEvent.Invoke(false);
    ReleaseAfter(_blockingTime).Forget();
}

void UIButtonSyncBlocker::SyncIntaractable(bool isEnable) {
    if (!_SyncUIButton) return;
    if (!isEnable) {
        if (!_SyncUIButton->Interactable())
            _dontChengeFlag = true;
        else
            _SyncUIButton->SetInteractable(false);
        return;
    }
    if (_dontChengeFlag)
        _dontChengeFlag = false;
    else
        _SyncUIButton->SetInteractable(true);
}

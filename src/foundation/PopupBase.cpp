/*
 * Drives a popup's life from hidden to open to destroyed, and hands the overlay along the stack.
 * Init records the parent, OpenPopup hides the parent's overlay and scales the content up, and
 * both ways of closing pass through BeginClose and FinishClose. The closing_ flag is shared by the
 * animated and the fast close, so whichever starts first wins.
 */
#include "foundation/PopupBase.h"

#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "platform/base/Vector3.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

plat::Task<> PopupBase::Init(plat::Ref<PopupBase> parent) {
    ParentPopup = parent;
    if (ContentRoot) ContentRoot->GetTransform()->SetLocalScale(plat::Vector3{0, 0, 0});
    co_return;
}

plat::Task<> PopupBase::OpenPopup() {
    if (ParentPopup) ParentPopup->HideOverlay();
    PlaySystemVoice(SE_POPUP_OPEN);
    if (!ContentRoot) co_return;
    auto content = ContentRoot->GetTransform();
    content->SetLocalScale(plat::Vector3{0, 0, 0});
    auto tween = plat::Tweens::Scale(content, 1, kScaleSeconds);
    co_await TweenExt::GetAwaiter(tween);
}

plat::Task<> PopupBase::ClosePopup(bool isPlaySE) {
    // The flag is set before the first wait, so a second close during the animation returns at
    // once without waiting for the first to finish.
    if (!BeginClose(isPlaySE)) co_return;
    if (ContentRoot) {
        auto tween = plat::Tweens::Scale(ContentRoot->GetTransform(), 0, kScaleSeconds);
        co_await TweenExt::GetAwaiter(tween);
    }
    FinishClose();
}

void PopupBase::ClosePopupFast(bool isPlaySE) {
    if (BeginClose(isPlaySE)) FinishClose();
}

plat::Task<> PopupBase::AllClosePopupParents(bool isPlaySE) {
    plat::Ref<PopupBase> parent = ParentPopup;
    if (!parent) co_return;
    // Recursing before closing matters, because a closing popup drops its ParentPopup and the rest
    // of the chain would be lost. With A under B under C, a call on C closes A, then B, one
    // animation after the other.
    co_await parent->AllClosePopupParents(isPlaySE);
    co_await parent->ClosePopup(isPlaySE);
}

void PopupBase::AllClosePopupParentsFast(bool isPlaySE) {
    plat::Ref<PopupBase> parent = ParentPopup;
    if (!parent) return;
    parent->AllClosePopupParentsFast(isPlaySE);
    parent->ClosePopupFast(isPlaySE);
}

void PopupBase::ShowOverlay() {
    if (Overlay) Overlay->SetActive(true);
}

void PopupBase::HideOverlay() {
    if (Overlay) Overlay->SetActive(false);
}

plat::Task<> PopupBase::InitAndOpen(plat::Ref<PopupBase> parent) {
    // The qualified call bypasses virtual dispatch, so a subclass can call this from its own Init
    // without recursing into itself.
    co_await PopupBase::Init(parent);
    co_await OpenPopup();
}

void PopupBase::StartOverFromTitle() {
    plat::SceneManager::LoadScene("Title", plat::LoadSceneMode::Single);
}

void PopupBase::PlaySystemVoice(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(index);
}

// Closing twice would play the sound again and show the parent's overlay under a child that a
// later popup may have opened since.
bool PopupBase::BeginClose(bool isPlaySE) {
    if (closing_ || IsDestroyed()) return false;
    closing_ = true;
    if (isPlaySE) PlaySystemVoice(SE_POPUP_CLOSE);
    return true;
}

void PopupBase::FinishClose() {
    // The parent's overlay is brought back while the link still exists; the next line drops it.
    if (ParentPopup) ParentPopup->ShowOverlay();
    ParentPopup = {};
    plat::Destroy(GetGameObject());
}

/*
 * Runs a popup through its states, from hidden to shown to destroyed. Show asks PopupManager for a
 * turn, and BeginShow then activates the object and scales it up; Hide scales it down and ends in
 * FinishHide, which frees the queue slot and destroys the object. A popup closes once and cannot
 * be shown again.
 */
#include "platform/nav/UIPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/PopupManager.h"
#include "platform/tween/Tweens.h"

namespace plat {

void UIPopup::Configure(std::string name, bool useQueue) {
    name_ = std::move(name);
    useQueue_ = useQueue;
}

void UIPopup::Show(bool instant) {
    if (IsDestroyed() || closed_ || waiting_ || state_ != PopupState::Hidden) return;
    PopupManager::RequestShow(*this, instant);
}

void UIPopup::Hide(bool instant) {
    if (IsDestroyed() || closed_ || state_ == PopupState::Hiding) return;
    if (state_ == PopupState::Hidden) {
        // Never shown, or still waiting for its turn: nothing to reverse.
        FinishHide();
        return;
    }
    state_ = PopupState::Hiding;
    Scale(0, instant, &UIPopup::FinishHide);
}

void UIPopup::BeginShow(bool instant) {
    auto g = GetGameObject();
    if (!g) return;
    state_ = PopupState::Showing;
    // Set before activation, so the popup does not appear at full size first.
    GetTransform()->SetLocalScale(Vector3{0, 0, 0});
    g->SetActive(true);
    Scale(1, instant, &UIPopup::FinishShow);
}

void UIPopup::Scale(float to, bool instant, void (UIPopup::*then)()) {
    // Hide may come while the show transition still runs, and two tweens must not drive the scale
    // together.
    transition_.Kill();
    if (instant) {
        GetTransform()->SetLocalScale(Vector3{to, to, to});
        (this->*then)();
        return;
    }
    Ref<UIPopup> self(this);
    transition_ =
        Tweens::Scale(GetTransform(), to, kTransitionSeconds).SetLink(GetGameObject()).OnComplete([self, then] {
            if (auto* p = self.Get()) (p->*then)();
        });
}

void UIPopup::FinishShow() {
    state_ = PopupState::Visible;
    shown_.Invoke(Ref<UIPopup>(this));
}

void UIPopup::FinishHide() {
    // Set first: from here Show and Hide do nothing, and OnDestroy does not release the turn
    // twice.
    closed_ = true;
    bool wasShown = state_ != PopupState::Hidden;
    state_ = PopupState::Hidden;
    waiting_ = false;
    PopupManager::Release(*this);
    auto g = GetGameObject();
    try {
        if (wasShown) hidden_.Invoke(Ref<UIPopup>(this));
    } catch (...) {
        // A throwing handler must not keep the popup alive, so it is destroyed before the
        // exception passes on.
        Destroy(g);
        throw;
    }
    Destroy(g);
}

void UIPopup::OnDestroy() {
    transition_.Kill();
    // Destroyed without a finished Hide, the popup must still give up its turn or the queue would
    // stall.
    if (!closed_) PopupManager::Release(*this);
}

}  // namespace plat

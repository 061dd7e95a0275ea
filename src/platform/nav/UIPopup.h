#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace plat {

class PopupManager;

enum class PopupState { Hidden, Showing, Visible, Hiding };

// A popup made by PopupManager::GetPopup. Show activates it and scales it from 0 to 1 over
// 0.25 s of game time; Hide scales it back to 0 and then destroys it. Instant skips the scaling.
// A queued popup waits while another queued popup is visible.
class UIPopup : public Component {
  public:
    static constexpr float kTransitionSeconds = 0.25f;

    const std::string& PopupName() const { return name_; }
    bool UseQueue() const { return useQueue_; }

    void Show(bool instant = false);
    void Hide(bool instant = false);

    PopupState State() const { return state_; }
    // From Show (once its turn in the queue has come) until Hide.
    bool IsVisible() const { return state_ == PopupState::Showing || state_ == PopupState::Visible; }
    // Waiting in the queue for another queued popup to close.
    bool IsWaiting() const { return waiting_; }

    // When the show transition has ended, and when the hide transition has ended (just before
    // the popup is destroyed).
    Event<Ref<UIPopup>>& Shown() { return shown_; }
    Event<Ref<UIPopup>>& Hidden() { return hidden_; }

  protected:
    void OnDestroy() override;

  private:
    friend class PopupManager;
    void Configure(std::string name, bool useQueue);
    void BeginShow(bool instant);
    void FinishShow();
    void FinishHide();
    void Scale(float to, bool instant, void (UIPopup::*then)());

    std::string name_;
    bool useQueue_ = false;
    PopupState state_ = PopupState::Hidden;
    bool waiting_ = false;
    bool waitingInstant_ = false;
    bool closed_ = false;
    Tween transition_;
    Event<Ref<UIPopup>> shown_;
    Event<Ref<UIPopup>> hidden_;
};

}  // namespace plat

#pragma once

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Base of every dialog: a template instantiated under a canvas, opened with a short scale-up and a
// sound, stacked on the popup it was opened from, and destroyed when closed (never reused). Only
// the topmost popup of a stack shows its overlay.
class PopupBase : public plat::Component {
  public:
    static constexpr int SE_POPUP_OPEN = 44;   // system voice
    static constexpr int SE_POPUP_CLOSE = 45;  // system voice
    static constexpr float kScaleSeconds = 0.125f;

    // The visible body, which the opening and closing scale; may be empty.
    plat::Ref<plat::GameObject> ContentRoot;
    // Lies behind the content; hidden while a child popup is open on top of this one.
    plat::Ref<plat::GameObject> Overlay;
    // The popup this one was opened from. A weak handle: it reads as absent once the parent is
    // destroyed, and it is let go when this popup closes.
    plat::Ref<PopupBase> ParentPopup;

    // Records the parent (empty for a popup opened on its own) and hides the content by scaling it
    // to zero. Subclasses await it first, fill their content, then await OpenPopup.
    virtual plat::Task<> Init(plat::Ref<PopupBase> parent);
    // Completes when the opening animation has ended.
    plat::Task<> OpenPopup();
    // Completes when the object has been handed to destruction. A popup closes once: a second
    // close, fast or not, does nothing.
    plat::Task<> ClosePopup(bool isPlaySE);
    void ClosePopupFast(bool isPlaySE);
    // Close every ancestor, the farthest first, not this popup.
    plat::Task<> AllClosePopupParents(bool isPlaySE);
    void AllClosePopupParentsFast(bool isPlaySE);
    void ShowOverlay();
    void HideOverlay();

    bool IsClosing() const { return closing_; }

  protected:
    static void PlaySystemVoice(int index);
    // The whole of the Init of popups that only open: the base Init, then the opening.
    plat::Task<> InitAndOpen(plat::Ref<PopupBase> parent);
    // Loads "Title" in place of the current scenes and returns at once: the game starts over,
    // and the popup goes with its scene.
    static void StartOverFromTitle();

  private:
    // Begins a close; false when the popup is already closing or gone.
    bool BeginClose(bool isPlaySE);
    void FinishClose();

    bool closing_ = false;
};

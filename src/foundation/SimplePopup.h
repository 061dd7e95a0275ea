#pragma once

#include <string>
#include <vector>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// A popup whose behaviour lies entirely in fixed buttons; its templates differ only in their text
// and in which buttons they carry. The button operations start their work and return at once.
class SimplePopup : public PopupBase {
  public:
    enum class Action { Close, CloseAll, CloseParentFast, Restart, Quit, OpenTwitter };
    struct ButtonSpec {
        std::string name;
        Action action;
    };

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;

    void Close();
    // Every ancestor vanishes at once and silently; then this one closes with its sound.
    void CloseAll();
    // Destroys the parent at once (no sound, no overlay change) and stays open; without a parent
    // it destroys itself.
    void CloseParentFast();
    // Loads "Title" in place of the current scenes: the game starts over.
    void Restart();
    void Quit();
    void OpenTwitter();

    // A template of this popup: the shared frame with the message and one button per spec, bound
    // to its action.
    static plat::Template Prefab(std::string name, std::string message, std::vector<ButtonSpec> buttons);
};

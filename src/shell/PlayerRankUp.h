#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Tells the player that the rank rose: both ranks with their HP, attack and skill-gauge bonuses. Every
// screen that receives a rank-up opens it from the template "PlayerRankUp" under a parent of its choice.
// It changes no player state; the caller writes the new rank itself.
class PlayerRankUp : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "PlayerRankUp";
    static constexpr int kRankUpVoice = 14;  // system voice

    plat::Ref<plat::Text> CurrentLevelText, AfterLevelText;
    plat::Ref<plat::Text> HpBefore, HpAfter, AttackBefore, AttackAfter, SkillBefore, SkillAfter;
    plat::Ref<plat::Button> OKButton;

    // Completes once the popup is open, not when the player closes it. Both ranks need a player-rank
    // row: a missing one fails before anything is shown.
    plat::Task<> Init(int currentLevel, int afterLevel);

    static plat::Template Prefab();
};

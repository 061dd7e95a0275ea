#pragma once

#include <vector>

#include "foundation/SingletonManager.h"
#include "inn/PassiveTree.h"
#include "inn/PassiveTreeCompleteIcon.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/PageNeighbours.h"

// The passive-tree page: the rank and unspent points, four category pages of five nodes turned in a
// ring by two arrows, a completion mark per page, the menu and the rank-up badge. The popups call back
// into it to redraw after a server change.
class PassiveUIManager : public SingletonManager<PassiveUIManager>, public IPassiveUIManager {
  public:
    static constexpr std::string_view kMenuPopUp = "Passive_Menu_PopUp";
    static constexpr int kPages = 4;
    static constexpr int kNodes = 5;
    static constexpr float kPageX = 720;
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kArrowSwing = 10;
    static constexpr float kArrowSeconds = 0.5f;
    static constexpr int kTurnSE = 7;

    // Index = node ID - 1.
    std::vector<plat::Ref<PassiveTree>> Category1, Category2, Category3, Category4;
    plat::Ref<plat::Text> Rank;
    plat::Ref<plat::Text> Point;
    plat::Ref<plat::GameObject> Content1, Content2, Content3, Content4;
    plat::Ref<PassiveTreeCompleteIcon> Complete1, Complete2, Complete3, Complete4;
    plat::Ref<plat::Button> Left;
    plat::Ref<plat::Button> Right;
    plat::Ref<plat::Image> Badge;
    plat::Tween LeftLoopAnimeTweener;
    plat::Tween RightLoopAnimeTweener;
    int currentView = 1;

    // The whole page, back on page 1; every opening of the page.
    plat::Task<> Init() override;
    // Every node and the four completion marks.
    plat::Task<> ContentRefresh();
    // One node; a category outside 1 to 4 or a node outside the page draws nothing.
    plat::Task<> ContentRefresh(int category, int id, int level);
    void SkillTreePropertyRefresh();
    void BadgeCheck();
    plat::Task<> MenuPopup();

    // The page turns of the arrows; the blocking panel stays up until the pages have moved.
    plat::Task<> NextPage();
    plat::Task<> PreviousPage();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<plat::Ref<PassiveTree>>* CategoryTrees(int category);
    plat::Ref<plat::GameObject> Content(int page) const;
    plat::Ref<PassiveTreeCompleteIcon> Complete(int category) const;
    plat::Task<> Turn(bool toNext);
};

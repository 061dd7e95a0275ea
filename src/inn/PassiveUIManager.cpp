/*
 * Draws the passive-tree page from the player's records and turns its four category pages in a
 * ring. Init redraws everything, returns to page 1 and wires the arrows; a turn then slides two
 * pages and moves currentView, which records the page shown. The full refresh, the rank and point
 * texts and the badge read the shared player data, so that data must be updated before they are
 * called.
 */
#include "inn/PassiveUIManager.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveSteps.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Vector3.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "shell/Neighbour.h"

namespace {

void PlaceAt(const plat::Ref<plat::GameObject>& page, float x) {
    if (page) page->GetTransform()->SetLocalPosition(plat::Vector3{x, 0, 0});
}

plat::Tween Swing(const plat::Ref<plat::Button>& arrow, float by) {
    if (!arrow) return {};
    auto t = arrow->GetTransform();
    // Restart puts the arrow back at its starting place after each swing, and -1 repeats this
    // without end until the tween is killed.
    return plat::Tweens::AnchorPosX(t, t->AnchoredPosition().x + by, PassiveUIManager::kArrowSeconds)
        .SetLoops(-1, plat::LoopType::Restart);
}

}  // namespace

void PassiveUIManager::Start() {
    Neighbour<IPassiveUIManager>::Register(plat::Ref<PassiveUIManager>(this));
}

void PassiveUIManager::OnDestroy() {
    Neighbour<IPassiveUIManager>::Unregister(this);
    // The endless swings must not outlive the arrows they move.
    LeftLoopAnimeTweener.Kill();
    RightLoopAnimeTweener.Kill();
    LeftLoopAnimeTweener = {};
    RightLoopAnimeTweener = {};
}

// Gives the member list itself, not a copy, and null for a category outside 1 to 4, which both
// refreshes test before use.
std::vector<plat::Ref<PassiveTree>>* PassiveUIManager::CategoryTrees(int category) {
    switch (category) {
        case 1:
            return &Category1;
        case 2:
            return &Category2;
        case 3:
            return &Category3;
        case 4:
            return &Category4;
        default:
            return nullptr;
    }
}

plat::Ref<plat::GameObject> PassiveUIManager::Content(int page) const {
    const std::array<plat::Ref<plat::GameObject>, kPages> pages{Content1, Content2, Content3, Content4};
    // An unknown page gives an empty reference, which PlaceAt and Turn pass over.
    return page >= 1 && page <= kPages ? pages[page - 1] : plat::Ref<plat::GameObject>();
}

plat::Ref<PassiveTreeCompleteIcon> PassiveUIManager::Complete(int category) const {
    const std::array<plat::Ref<PassiveTreeCompleteIcon>, kPages> marks{Complete1, Complete2, Complete3, Complete4};
    return category >= 1 && category <= kPages ? marks[category - 1] : plat::Ref<PassiveTreeCompleteIcon>();
}

plat::Task<> PassiveUIManager::Init() {
    co_await ContentRefresh();
    currentView = 1;
    SkillTreePropertyRefresh();

    // Init runs on every opening; with the old listeners left in place, one tap would turn several
    // pages.
    for (const auto& arrow : {Left, Right})
        if (arrow) arrow->Clicked().RemoveAllListeners();
    // Page 1 is in view and the others wait one page width to the right. Turn puts the incoming
    // page on the side it needs, so one waiting place does for all three.
    PlaceAt(Content1, 0);
    PlaceAt(Content2, kPageX);
    PlaceAt(Content3, kPageX);
    PlaceAt(Content4, kPageX);
    plat::Ref<PassiveUIManager> self(this);
    if (Right)
        Right->Clicked().AddListener([self] {
            if (self) self->NextPage().Forget();
        });
    if (Left)
        Left->Clicked().AddListener([self] {
            if (self) self->PreviousPage().Forget();
        });

    // A swing is measured from where the arrow stands when it is made, so a second one started in
    // mid-swing would shift the range.
    if (!LeftLoopAnimeTweener) LeftLoopAnimeTweener = Swing(Left, -kArrowSwing);
    if (!RightLoopAnimeTweener) RightLoopAnimeTweener = Swing(Right, kArrowSwing);
    BadgeCheck();
}

// Each record is placed by its own node id, so a store in any order draws the same page; a record that
// fits no node is logged and left out.
plat::Task<> PassiveUIManager::ContentRefresh() {
    std::vector<plat::Task<>> draws;
    std::array<int, kPages + 1> maxed{};  // level-4 records by category
    for (const auto& record : UserManager::SkillTree) {
        if (!record) continue;
        auto* trees = CategoryTrees(record->Category);
        if (!trees) {
            plat::log::Error(fmt::format("PassiveUIManager: a node of category {} has no page", record->Category));
            continue;
        }
        // Node ids start at 1, so node 3 is element 2. A record skipped here does not count
        // towards completion either.
        if (record->ID < 1 || record->ID > static_cast<int>(trees->size()) || !(*trees)[record->ID - 1]) {
            plat::log::Error(fmt::format("PassiveUIManager: category {} has no node {}", record->Category, record->ID));
            continue;
        }
        draws.push_back((*trees)[record->ID - 1]->Init(record->Category, record->ID, record->Level));
        // The index is in range, because CategoryTrees gave a list only for categories 1 to 4.
        if (record->Level == 4) ++maxed[record->Category];
    }
    // The marks are drawn even for a category without records, whose count of 0 gives the
    // incomplete sprite.
    for (int category = 1; category <= kPages; ++category)
        if (auto mark = Complete(category)) draws.push_back(mark->Init(maxed[category] == kNodes));
    auto all = plat::WhenAll(std::move(draws));
    co_await all;
}

plat::Task<> PassiveUIManager::ContentRefresh(int category, int id, int level) {
    auto* trees = CategoryTrees(category);
    if (!trees || id < 1 || id > static_cast<int>(trees->size()) || !(*trees)[id - 1]) co_return;
    // The level comes from the caller, not from the player's records, and the completion marks are
    // left as they are.
    auto draw = (*trees)[id - 1]->Init(category, id, level);
    co_await draw;
}

void PassiveUIManager::SkillTreePropertyRefresh() {
    PassiveSteps::Write(Rank, UserManager::SkillTreeProperty->Rank);
    PassiveSteps::Write(Point, UserManager::SkillTreeProperty->Point);
}

void PassiveUIManager::BadgeCheck() {
    if (!Badge) return;
    Badge->SetEnabled(false);
    Badge->SetEnabled(PassiveSteps::NextRankAffordable("PassiveUIManager"));
}

plat::Task<> PassiveUIManager::MenuPopup() {
    auto panel = PassiveSteps::RaisePanel();
    auto place = PassiveSteps::Place<PassiveMenuPopup>(std::string(kMenuPopUp));
    co_await place;
}

plat::Task<> PassiveUIManager::NextPage() {
    return Turn(true);
}

plat::Task<> PassiveUIManager::PreviousPage() {
    return Turn(false);
}

plat::Task<> PassiveUIManager::Turn(bool toNext) {
    auto panel = PassiveSteps::RaisePanel();
    if (auto sound = SoundManager::Instance()) sound->PlaySE(kTurnSE);
    // The pulse runs beside the page move and is not waited for: 0.1 seconds out and 0.1 back end
    // before the 0.3 second slide.
    if (const auto& arrow = toNext ? Right : Left) {
        auto pulse = plat::Tweens::NewSequence();
        pulse.Append(plat::Tweens::Scale(arrow->GetTransform(), kPulseScale, kPulseSeconds))
            .Append(plat::Tweens::Scale(arrow->GetTransform(), 1, kPulseSeconds))
            .SetLink(arrow->GetGameObject());
    }
    const int shown = currentView;
    // Both ways wrap around: next from 4 is 4 % 4 + 1 = 1, and previous from 1 is (1 + 4 - 2) % 4
    // + 1 = 4.
    const int next = toNext ? shown % kPages + 1 : (shown + kPages - 2) % kPages + 1;
    const auto from = Content(shown);
    const auto to = Content(next);
    // The incoming page starts on the side it enters from, x 720 for next and -720 for previous,
    // so that both pages slide the same way.
    PlaceAt(to, toNext ? kPageX : -kPageX);
    auto move = plat::Tweens::NewSequence();
    if (from) move.Join(plat::Tweens::LocalMoveX(from->GetTransform(), toNext ? -kPageX : kPageX, kTurnSeconds));
    if (to) move.Join(plat::Tweens::LocalMoveX(to->GetTransform(), 0, kTurnSeconds));
    move.SetLink(GetGameObject());
    currentView = next;
    co_await move;
}

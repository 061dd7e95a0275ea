/*
 * Follows the equipment pictures with a single navigator step over the open popup's drop list. End
 * lifts the clipping of both viewports, hides a child of the first drop and waits for a tap;
 * Resume puts these back and Phase1 writes the flag and removes the object. What was changed is
 * kept in members between the two halves.
 */
#include "tutorial/TutorialEquipment.h"

#include "platform/core/Transform.h"
#include "platform/ui/Mask.h"

namespace {

void Clip(const plat::Ref<plat::GameObject>& viewport, bool on) {
    if (!viewport) return;
    if (auto mask = viewport->GetComponent<plat::Mask>()) mask->SetEnabled(on);
}

plat::Ref<plat::GameObject> Below(const plat::Ref<plat::GameObject>& root, std::string_view path) {
    if (!root) return {};
    auto found = root->GetTransform()->Find(path);
    return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
}

}  // namespace

// The third press: the navigator over the open popup's drop list. Later presses do nothing.
plat::Task<> TutorialEquipment::End() {
    // End raises the count itself: entered with 2 it leaves 3, so another call stops here and
    // cannot attach the handler twice.
    if (BattleNo > 2) co_return;
    ++BattleNo;
    const auto area = plat::GameObject::Find(kArea);
    questViewport_ = Below(area, kQuestViewport);
    dropViewport_ = Below(area, kDropViewport);
    Clip(questViewport_, false);
    Clip(dropViewport_, false);
    if (dropViewport_ && dropViewport_->GetTransform()->ChildCount() > 0) {
        auto first = dropViewport_->GetTransform()->GetChild(0);
        if (first->ChildCount() > 0) {
            hiddenChild_ = first->GetChild(0)->GetGameObject();
            hiddenChild_->SetActive(false);
        }
    }
    tutorial::Show(Image, false);
    tutorial::Show(Button, false);
    for (const auto& shown : {Olbrin, MessageFrame, MessageObj, Overlay, Mask1}) tutorial::Show(shown, true);
    handler.Attach(tapGesture, [this] { Resume().Forget(); });
    co_return;
}

plat::Task<> TutorialEquipment::Resume() {
    // The popup is put back before the flag is written, so it does not stay altered while the
    // write is pending.
    Clip(questViewport_, true);
    Clip(dropViewport_, true);
    tutorial::Show(hiddenChild_, true);
    auto end = Phase1();
    co_await end;
}

plat::Task<> TutorialEquipment::Phase1() {
    const plat::Ref<TutorialEquipment> self(this);
    tutorial::SetPanel(true);
    auto write = tutorial::WriteFlag("TutorialEquipment1");
    co_await write;
    tutorial::SetPanel(false);
    if (!self) co_return;
    GetGameObject()->SetActive(false);
    plat::Destroy(GetGameObject(), 1.0f);
}

/*
 * Carries out the small operations the tutorials are built from. SetPanel, Show and Move do
 * nothing when their object is absent, so a step goes on even if a piece of its scene is not
 * there. Handler is what links the steps, since an action may attach the next one to the Handler
 * that runs it.
 */
#include "tutorial/TutorialSteps.h"

#include <utility>

#include "data/player/UserManager.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "platform/core/Transform.h"
#include "shell/HomeManager.h"

namespace tutorial {

void SetPanel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

void Show(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Move(const plat::Ref<plat::GameObject>& object, float x, float y) {
    if (object) object->GetTransform()->SetLocalPosition({x, y, 0});
}

plat::Ref<plat::Transform> PageRoot() {
    auto page = plat::GameObject::Find(HomeManager::kVelmoraPage);
    return page ? page->GetTransform() : plat::Ref<plat::Transform>();
}

void Handler::Attach(const plat::Ref<plat::TapGesture>& gesture, std::function<void()> action) {
    Detach();
    // An empty gesture still ends the old subscription and leaves nothing attached.
    if (!gesture) return;
    gesture_ = gesture;
    id_ = gesture->Tapped().Add(
        [this, action = std::move(action)](plat::Ref<plat::TapGesture>, const plat::GestureArgs&) {
            // The action may attach the next step to this very handler: copy it out first.
            auto run = action;
            Detach();
            run();
        });
}

void Handler::Detach() {
    // An id_ of 0 means nothing is attached, so a repeated call, as from Attach or the destructor,
    // does nothing.
    if (id_ != 0 && gesture_) gesture_->Tapped().Remove(id_);
    id_ = 0;
    gesture_ = {};
}

plat::Task<> WriteFlag(std::string flag) {
    auto call = Service::OrFailed(Service::PlayerPropertyUp(flag, 200));
    co_await call;
    UserManager::PropertyUp(flag, 200);
}

}  // namespace tutorial

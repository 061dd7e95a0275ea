/*
 * Keeps the overlay up for a minimum time by turning an early hide into a deadline. On stamps the
 * game time, Off either hides at once or sets the deadline, and Update hides on the first frame
 * that reaches it.
 */
#include "net/Connecting.h"

#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

constexpr std::int64_t kDispMicros = static_cast<std::int64_t>(Connecting::DISP_TIME * 1'000'000);
constexpr int kAboveScreens = 1000;

}  // namespace

void Connecting::On() {
    ConnectingRoot->SetActive(true);
    dispStartTime = plat::Time::GameMicros();
    isExtendDisp = false;
}

void Connecting::Off() {
    // On at 5,000,000 and Off at 5,300,000 leave 700,000, so the hide waits until 6,000,000.
    // Before the first On the far negative start value makes this negative, hence an immediate
    // hide.
    const std::int64_t extendTime = dispStartTime - plat::Time::GameMicros() + kDispMicros;
    if (extendTime <= 0) {
        Hide();
        return;
    }
    extendUntil_ = dispStartTime + kDispMicros;
    isExtendDisp = true;
}

bool Connecting::IsShown() const {
    return ConnectingRoot && ConnectingRoot->ActiveSelf();
}

void Connecting::Start() {
    ConnectingRoot->SetActive(false);
    auto registered = Instance();
    if (registered && registered.Get() != this) {
        // A copy other than the registered one removes itself and must not reach the call that
        // keeps objects across scene loads.
        plat::Destroy(GetGameObject());
        return;
    }
    plat::KeepAcrossSceneLoads(GetGameObject());
}

void Connecting::Update() {
    if (isExtendDisp && plat::Time::GameMicros() >= extendUntil_) Hide();
}

void Connecting::Hide() {
    ConnectingRoot->SetActive(false);
    isExtendDisp = false;
}

plat::Template Connecting::Prefab() {
    return {"Connecting", [](plat::Ref<plat::GameObject> root) {
                root->AddComponent<plat::Canvas>()->SetSortingOrder(kAboveScreens);
                auto overlay = plat::GameObject::Create("ConnectingRoot", root->GetTransform());
                overlay->AddComponent<plat::Image>()->SetRaycastTarget(false);
                root->AddComponent<Connecting>()->ConnectingRoot = overlay;
            }};
}

/*
 * Runs one waiting overlay that outlives scene changes and turns tap effects off while it is up.
 * On and OnAuth both end in Show, and Off undoes it. The flag isAuth_ overrides both: once OnAuth
 * sets it, Off does nothing and On stays full size, until OnSceneLoaded sees a restart scene and
 * clears it. Calls are not counted, so without that flag one Off ends several On calls.
 */
#include "foundation/Loading.h"

#include "foundation/TapEffectManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Transform.h"

namespace {

constexpr float kLoopSeconds = 1.0f;

void SetTapEffects(bool shown) {
    if (auto tap = TapEffectManager::Instance()) shown ? tap->ShowEffect() : tap->HideEffect();
}

// Loading either of these scenes starts the game over from the title.
bool IsRestart(const plat::Scene& scene) {
    return scene.Name() == "Title" || scene.Name() == "Logo";
}

}  // namespace

void Loading::Start() {
    plat::KeepAcrossSceneLoads(GetGameObject());
    sceneLoaded_ = plat::SceneManager::SceneLoaded().Add(plat::Ref<Loading>(this), &Loading::OnSceneLoaded);
    // Hides the object directly and not through Off, which would also switch the tap effects on.
    GetGameObject()->SetActive(false);
}

void Loading::OnDestroy() {
    plat::SceneManager::SceneLoaded().Remove(sceneLoaded_);
    plat::Destroy(GetGameObject());
}

void Loading::On(bool isWebView) {
    // With the sign-in message up, a web view request must not shrink the overlay to half size.
    if (isAuth_) isWebView = false;
    Show(isWebView ? 0.5f : 1.0f, !isWebView);
}

// A rejected token cannot be mended within this run: every page operation ends with Off, which
// would otherwise take the message away at once and let the player go on signed out.
void Loading::OnAuth() {
    isAuth_ = true;
    Show(1.0f, true);
    AuthError->SetActive(true);
}

void Loading::Off() {
    if (isAuth_) return;
    animation->Stop();
    back->SetEnabled(false);
    GetGameObject()->SetActive(false);
    SetTapEffects(true);
}

void Loading::Show(float scale, bool withBackdrop) {
    GetTransform()->SetLocalScale({scale, scale, scale});
    GetGameObject()->SetActive(true);
    // The backdrop is only ever switched on here. Off is what switches it off, so On(true) after
    // On(false) leaves it showing.
    if (withBackdrop) back->SetEnabled(true);
    animation->Play();
    SetTapEffects(false);
}

void Loading::OnSceneLoaded(plat::Scene scene, plat::LoadSceneMode mode) {
    (void)mode;
    if (!isAuth_ || !IsRestart(scene)) return;
    // The flag has to be cleared before Off is called, since Off returns at once while it is set
    // and the overlay would stay up.
    isAuth_ = false;
    AuthError->SetActive(false);
    Off();
}

plat::Template Loading::Prefab() {
    return {"Loading", [](plat::Ref<plat::GameObject> root) {
                auto backObject = plat::GameObject::Create("Back", root->GetTransform());
                auto authError = plat::GameObject::Create("AuthError", root->GetTransform());
                authError->SetActive(false);

                auto overlay = root->AddComponent<Loading>();
                overlay->animation = root->AddComponent<plat::Animation>();
                overlay->animation->SetClip(plat::AnimationClip::Make("Loading", kLoopSeconds, plat::WrapMode::Loop));
                // Playback is left to Show and Off, so the clip runs only while the overlay is
                // wanted.
                overlay->animation->SetPlayAutomatically(false);
                overlay->back = backObject->AddComponent<plat::SpriteRenderer>();
                overlay->back->SetEnabled(false);
                overlay->AuthError = authError;
            }};
}

/*
 * Shows a particle effect and plays a sound where the player taps. Initialize starts loading one
 * of the effects in the background; the loaded instance is then moved and replayed for later taps
 * instead of being created anew. UpdateTouchDevice and UpdateMouse turn their kind of input into
 * the same PlayEffect call.
 */
#include "foundation/TapEffectManager.h"

#include <string_view>

#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/ui/Camera.h"

namespace {

constexpr int kTapSound = 6;
constexpr float kEffectDepth = 10;
constexpr float kEffectSeconds = 0.5f;

constexpr std::string_view kEffectAddresses[] = {"TapEffect_Kelvo", "TapEffect_Tavisko", "TapEffect_Quimbel"};

// The types count from 1 and the address table from 0, so type 3 is entry 2; the upper bound must
// follow the table's length.
bool IsPersonType(int personType) {
    return personType >= 1 && personType <= 3;
}

}  // namespace

plat::Task<> TapEffectManager::Initialize() {
    plat::KeepAcrossSceneLoads(GetGameObject());
    isActiveEffect = true;
    isActiveSound = true;
    ChangeEffect(plat::Random::Range(1, 4));
    co_return;
}

void TapEffectManager::ChangeEffect(int personType) {
    if (!IsPersonType(personType)) return;
    // Not awaited: an effect loaded earlier stays in use until the new one is ready.
    LoadEffect(std::string(kEffectAddresses[personType - 1])).Forget();
}

plat::Task<> TapEffectManager::LoadEffect(std::string address) {
    // Parented to this manager, whose object is kept across scene loads, so the effect outlives
    // the scene it was loaded in.
    tapEffect = co_await AssetLoader::Instance()->LoadInstantiate<plat::ParticleSystem>(address, GetTransform());
}

void TapEffectManager::PlayEffect(plat::Vector3 touchPosition) {
    // Until the first load finishes, a tap gives neither effect nor sound.
    if (isPause || !tapEffect) return;
    // A scene without a main camera shows no effect; the sound still plays.
    if (auto camera = plat::Camera::Main(); isActiveEffect && camera) {
        // With the camera looking along +z, a tap at (300, 500, 0) becomes (300, 500, 10), which
        // places the effect in front of the camera and not at its own position.
        plat::Vector3 screen = touchPosition + camera->Forward() * kEffectDepth;
        tapEffect->GetTransform()->SetPosition(camera->ScreenToWorldPoint(screen));
        tapEffect->Play();
    }
    if (isActiveSound) SoundManager::Instance()->PlaySE(kTapSound);
}

void TapEffectManager::UpdateTouchDevice() {
    if (plat::Input::TouchCount() <= 0) return;
    // Only the first touch counts; further fingers are ignored.
    plat::Touch touch = plat::Input::GetTouch(0);
    // Reacts to the start of the touch alone, so holding or dragging does not replay the effect.
    if (touch.phase == plat::TouchPhase::Began) PlayEffect({touch.position.x, touch.position.y, 0});
}

void TapEffectManager::UpdateMouse() {
    if (plat::Input::GetMouseButtonDown(0)) PlayEffect(plat::Input::MousePosition());
}

plat::Template TapEffectManager::EffectPrefab(int personType) {
    // An unknown type falls back to the first effect, whereas ChangeEffect ignores it.
    std::string name(kEffectAddresses[IsPersonType(personType) ? personType - 1 : 0]);
    return {name, [](plat::Ref<plat::GameObject> root) {
                auto effect = root->AddComponent<plat::ParticleSystem>();
                effect->SetDuration(kEffectSeconds);
                auto sparks = plat::GameObject::Create("Sparks", root->GetTransform());
                sparks->AddComponent<plat::ParticleSystem>()->SetDuration(kEffectSeconds);
            }};
}

plat::Template TapEffectManager::Prefab() {
    return {"TapEffectManager", [](plat::Ref<plat::GameObject> root) { root->AddComponent<TapEffectManager>(); }};
}

#pragma once

#include <string>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/base/Vector3.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"

// A particle effect and a click sound at every new touch, on every screen. Paused during story
// scenarios, switched off while the loading overlay shows.
class TapEffectManager : public SingletonManager<TapEffectManager> {
  public:
    plat::Ref<plat::ParticleSystem> tapEffect;
    bool isPause = false;
    bool isActiveEffect = false;
    bool isActiveSound = false;

    // Makes the manager persistent, switches effect and sound on and starts loading one of the
    // three designs, chosen at random, without waiting for it.
    plat::Task<> Initialize();
    // 1 Kelvo, 2 Tavisko, 3 Quimbel; any other value does nothing. An earlier clone is kept.
    void ChangeEffect(int personType);
    void Pause() { isPause = true; }
    void UnPause() { isPause = false; }
    void ShowEffect() { isActiveEffect = isActiveSound = true; }
    void HideEffect() { isActiveEffect = isActiveSound = false; }
    void PlayEffect(plat::Vector3 touchPosition);
    // Only the first touch, in the frame it began.
    void UpdateTouchDevice();
    void UpdateMouse();

    // The effect templates by design, and the manager's own ("TapEffectManager").
    static plat::Template EffectPrefab(int personType);
    static plat::Template Prefab();

  protected:
    void Update() override { UpdateTouchDevice(); }

  private:
    plat::Task<> LoadEffect(std::string address);
};

/*
 * Builds the scene objects that manager tests rely on: a tagged main camera, the asset loader, and
 * the sound, tap-effect and loading managers made from their prefabs. The references stay
 * available to the test body, and a helper counts played clips from the audio log.
 */
#pragma once

#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/FoundationContent.h"
#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Camera.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"

// The process-wide managers as the start-up scene holds them, each started.
class ManagerFixture : public plat::testing::EngineFixture {
  protected:
    plat::Ref<AssetLoader> loader;
    plat::Ref<SoundManager> sound;
    plat::Ref<TapEffectManager> tap;
    plat::Ref<Loading> loading;
    plat::Ref<plat::Camera> camera;

    void SetUp() override {
        // The engine has to be running before any object is created, and the content is registered
        // before the prefabs are instantiated.
        EngineFixture::SetUp();
        FoundationContent::Register();
        auto cameraObject = plat::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<plat::Camera>();
        loader = plat::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
        sound = Instantiate(SoundManager::Prefab())->GetComponent<SoundManager>();
        tap = Instantiate(TapEffectManager::Prefab())->GetComponent<TapEffectManager>();
        loading = Instantiate(Loading::Prefab())->GetComponent<Loading>();
        // One frame lets the new components start before the test body runs.
        Frame();
    }

    static int Plays(const std::string& clip) {
        int n = 0;
        // The comparison adds 1 or 0, so other audio actions on the same clip do not count.
        for (const auto& r : plat::AudioLog::Records()) n += r.Kind == plat::AudioAction::Play && r.Clip == clip;
        return n;
    }
};

/*
 * Wires the player and the buttons at start, then lets the load result and the presses decide
 * which button can be used. Each press disables its own button and enables the other, so play and
 * pause alternate.
 */
#include "foundation/GifAnimationTest.h"

#include <fmt/format.h>

#include <string>

#include "platform/log/Log.h"

void GifAnimationTest::Start() {
    plat::Ref<GifAnimationTest> self(this);
    GifPlayer->SetAutoPlay(false);
    GifPlayer->Ready().Add(self, &GifAnimationTest::OnGifLoaded);
    GifPlayer->LoadError().Add([self](const std::string&) {
        if (self) self->OnGifLoadError();
    });
    // Both handlers are attached before this call, so a result reported during it is not missed.
    GifPlayer->Init();
    GifPlayer->SetTarget(TargetEnemy);
    GifPlayer->SetLoop(false);
    PlayButton->Clicked().AddListener(self, &GifAnimationTest::Play);
    PauseButton->Clicked().AddListener(self, &GifAnimationTest::Pause);
}

void GifAnimationTest::OnGifLoaded() {
    PlayButton->SetInteractable(true);
    plat::log::Info(fmt::format("GIF size: width: {}px, height: {} px", GifPlayer->Width(), GifPlayer->Height()));
}

void GifAnimationTest::OnGifLoadError() {
    plat::log::Error("Error Loading GIF");
}

void GifAnimationTest::Play() {
    GifPlayer->Play();
    PlayButton->SetInteractable(false);
    PauseButton->SetInteractable(true);
}

void GifAnimationTest::Pause() {
    GifPlayer->Pause();
    PlayButton->SetInteractable(true);
    PauseButton->SetInteractable(false);
}

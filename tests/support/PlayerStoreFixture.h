#pragma once

#include "data/player/UserManager.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/EngineFixture.h"

// A fresh engine with an empty app-data folder, and a player state that has not been set up yet.
class PlayerStoreTest : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
    }
    void TearDown() override {
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        EngineFixture::TearDown();
    }

    // A new process on the same device: the store is opened again and the device values read anew.
    static void Restart() {
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
    }
    static plat::storage::SaveStore& Store() { return plat::storage::SaveStore::Default(); }
};

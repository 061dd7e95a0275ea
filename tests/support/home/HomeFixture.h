#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/ScenarioManager.h"
#include "foundation/SoundManager.h"
#include "party/HenseiManager.h"
#include "platform/core/Ref.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/game/GameServerFixture.h"
#include "tests/support/shell/ShellFakes.h"

// The home scene with the real party formation, over the game test server, for the home-feature tests.
//
// The sample master set: units 201 (SSR, element 1, family 1), 202 (SR, element 2, family 2), 203 (R,
// element 3, family 3) and 204 (SR, element 2, family 1) with one base, growth, awakening and skill row
// each; weapons 301 (SR, 1 star, attack +10%), 302 (R, 2 stars, family 2 only), 303 (a boss weapon) and
// 304 (SR, 3 stars); player ranks 1 to 3; unit levels 1 to 60 of 100 experience each; the experience
// items 100001 (100), 100002 (500) and 100004 (1000, family 2), the tickets 200002 to 200004 and the weapon
// row 300001; every awakening of every unit takes one SR ticket.
//
// The fixture player (signed in on the test server, every tutorial flag done): units 11 (201, level 10),
// 12 (202, level 20), 13 (203, level 5) and two copies of 204, 14 and 15 (level 30); weapons 21 (301),
// 22 (302), 23 (303) and 24 (304); parties 101 {11, 12, 13 | 21, 0, 23}, 102 {14, 12, 13 | 0, 0, 0} and
// 103 {15, 11, 13 | 22, 0, 0}; slot 0 current; no items.
class HomeFixture : public GameServerFixture {
  protected:
    static constexpr std::int64_t kUserSN = 400000000036;
    static inline const std::string kToken = "h0me-feature-t0k";

    void SetUp() override;
    void TearDown() override;

    // Before OpenHome, a test may change the player state and the tables.
    static void SampleMaster();
    static void SamplePlayer();
    // Items 31 (100001 x3), 32 (100002 x2), 33 (100001 x1), 34 (R ticket x2) and 35 (SR ticket x1).
    static void SampleItems();
    // Loads the home scene and waits for its start sequence, the party formation's Init included.
    void OpenHome();

    // A quest-start popup waiting in the home manager's slot; the party may call only HenseiToDeckChange
    // and DeckChange on it.
    plat::Ref<shellfakes::QuestPopup> WaitingQuestPopup();

    // The serial numbers of the parties each PartyUp request carried, in order.
    std::vector<std::vector<std::int64_t>> SentParties() const;

    plat::Ref<SoundManager> sound;
    plat::Ref<ScenarioManager> scenario;
    plat::Ref<HomeManager> home;
    plat::Ref<UIManager> ui;
    plat::Ref<HenseiManager> hensei;
};

/*
 * Builds a home scene with known gacha rows, a fixed server time, scripted free-draw answers and a
 * set balance, so that tests can drive the gacha page through its own buttons. Data reaches the
 * page by three ways: the master tables, the server's replies and the static UserManager. The page
 * reads them while it is built, so a test changes them before it opens or initialises the page.
 * OpenGacha leads to the page, Open from a button to its popup, and RevealAll to the end of a
 * draw's presentation.
 */
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientItemData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "gacha/GachaContent.h"
#include "gacha/GachaFreePopup.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaPayPopup.h"
#include "gacha/GachaPlayer.h"
#include "gacha/GachaResultIconData.h"
#include "gacha/GachaViewData.h"
#include "net/GachaRecords.h"
#include "party/PartyWidgets.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/device/DateTime.h"
#include "tests/support/home/HomeFixture.h"

// The home scene with the real party formation and the gacha page. Gacha 1 (150 a draw, 1500 for ten) and
// gacha 2 (300, 3000) are open at the server's time, the tutorial's 99999 between them; free-draw settings
// 1 (gacha 1, single), 2 (gacha 1, ten) and 3 (gacha 2, single). The server's free counters are the
// test's; by default none. The item table holds the gacha ticket 200001 and the experience item 100001.
class GachaPage : public HomeFixture {
  protected:
    using J = nlohmann::ordered_json;
    // Noon on 10 May lies well inside the window from 1 May to 1 June that the default rows use.
    static inline const plat::DateTime kNow{2026, 5, 10, 12, 0, 0};

    void SetUp() override {
        HomeFixture::SetUp();
        GachaContent::Register();
        clock->serverTime = kNow;
        // The server time and the real time it was taken at belong together: set one without the
        // other and the elapsed time between them is wrong.
        clock->startTime = plat::Time::RealtimeSinceStartup();
        // The tutorial row stands between the two others, so a page that stopped at it instead of
        // passing over it would lose gacha 2.
        Gachas({Gacha(1, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 150, 1500),
                Gacha(99999, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 0, 0),
                Gacha(2, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 300, 3000)});
        // PlayType is the size of the draw, 1 or 10. IDX is the key that the counters given to
        // Free() refer to.
        LoadRows<ClientGachaFreeSettingData>({J{{"IDX", 1}, {"GachaID", 1}, {"PlayType", 1}, {"Count", 1}},
                                              J{{"IDX", 2}, {"GachaID", 1}, {"PlayType", 10}, {"Count", 1}},
                                              J{{"IDX", 3}, {"GachaID", 2}, {"PlayType", 1}, {"Count", 1}}});
        LoadRows<ClientItemData>({J{{"ItemID", 200001},
                                    {"Name", "ガチャチケット"},
                                    {"ObjectType", 11},
                                    {"Rarerity", 5},
                                    {"Thumbnail", "Item_GachaTicket"}},
                                  J{{"ItemID", 100001},
                                    {"Name", "経験値ポーション小"},
                                    {"ObjectType", 1},
                                    {"Rarerity", 3},
                                    {"Category", 1},
                                    {"Value1", 100},
                                    {"Thumbnail", "Item_ExpS"}}});
        // Registers a successful answer with an empty counter list, so opening the page works
        // without a test scripting the check.
        Free({});
        // The two balances are shown as one sum: 1000 + 150 appears on the page as 1150.
        UserManager::RealCash = 1000;
        UserManager::BonusCash = 150;
    }
    void TearDown() override {
        ClientGachaSettingData::Unload();
        ClientGachaFreeSettingData::Unload();
        HomeFixture::TearDown();
    }

    // The name and both page addresses carry the id, so a popup's address tells which row it was
    // opened from.
    static J Gacha(int id, const char* start, const char* end, int one, int ten) {
        return J{{"GachaID", id},
                 {"Name", fmt::format("ガチャ{}", id)},
                 {"TopImage", "GachaBanner_Standard"},
                 {"OneCost", one},
                 {"TenCost", ten},
                 {"StartDate", start},
                 {"EndDate", end},
                 {"PickupUrl", fmt::format("https://example.test/pickup/{}", id)},
                 {"ProbUrl", fmt::format("https://example.test/prob/{}", id)}};
    }
    // The given rows take the place of the earlier ones, in this order. A page already built shows
    // them only after Init or Refresh.
    static void Gachas(const std::vector<J>& rows) { LoadRows<ClientGachaSettingData>(rows); }
    // The free counters of the next GachaCheck answers: (IDX, RemainCount) pairs.
    void Free(const std::vector<std::pair<int, int>>& counters) {
        // FreeData is optional and is filled even without counters: an empty list means no free
        // draws, while a missing one counts as a failed check.
        GachaCheckRes res;
        res.FreeData.emplace();
        // Order and duplicates are kept: {2, 1} followed by {2, 3} is sent as two records, and the
        // page has to settle which one counts.
        for (const auto& [idx, remain] : counters)
            res.FreeData->push_back(std::make_shared<GachaFreeData>(GachaFreeData{idx, remain}));
        server.On<GachaCheckReq>().Reply(0, res);
    }
    // Drops everything the player holds, not just tickets. A count of 0 leaves no ticket entry at
    // all rather than one with zero in it.
    static void Tickets(int count) {
        UserManager::Items.clear();
        if (count > 0) UserManager::Items.push_back(std::make_shared<ItemData>(ItemData{900, 200001, count, 11}));
    }

    // The home scene, then the gacha page.
    void OpenGacha() {
        OpenHome();
        Run(ui->Gacha());
        page = GachaManager::Instance();
        ASSERT_TRUE(page);
    }
    void Run(const plat::Task<>& operation) { Await(operation); }
    // The assertions return from this helper only, so after a failed press the calling test
    // records the failure and still runs on.
    void Press(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
    }
    template <class T>
    plat::Ref<T> Under(const std::string& path) const {
        // A path that is not there yet gives an empty ref instead of a failure, which lets waits
        // poll for an object before it has been created.
        auto found = plat::GameObject::Find(path);
        return found ? found->GetComponent<T>() : plat::Ref<T>();
    }
    // Presses a row's button and waits for the popup it opens.
    template <class Popup>
    plat::Ref<Popup> Open(const plat::Ref<plat::Button>& button) {
        Press(button);
        const std::string path = "Canvas/VelmoraPage/" + std::string(Popup::kTemplate) + "(Clone)";
        // The popup can exist before the home panel is switched off again, so both are awaited. If
        // the wait runs out, the lookup below still returns whatever is there; callers check the
        // ref.
        RunUntil([&] { return static_cast<bool>(Under<Popup>(path)) && !home->Panel->Enabled(); });
        return Under<Popup>(path);
    }

    // A unit result: the drawn unit; an item result: its unit and the granted item.
    struct Draw {
        std::int64_t unitSN;
        int unitID;
        int itemID = 0;  // 0: a unit result
        int itemCount = 0;
    };
    // Both lists run in parallel: result i belongs to unit i, and an item result has its unit in
    // UnitList too. The balances and the player level are the same whatever was drawn.
    static GachaPlayRes Answer(const std::vector<Draw>& draws, int rank = 1) {
        GachaPlayRes res;
        res.UnitList.emplace();
        res.ResultList.emplace();
        for (const auto& d : draws) {
            auto unit = std::make_shared<UnitData>();
            unit->UnitSN = d.unitSN;
            unit->UnitID = d.unitID;
            unit->Level = 1;
            res.UnitList->push_back(unit);
            auto result = std::make_shared<GachaResult>();
            result->ResultType = d.itemID ? GachaResultType::Ticket : GachaResultType::Unit;
            // Derived from the unit's number to keep it distinct within a draw: unit 602 with an
            // item gives 7602, a plain unit gives 0.
            result->ItemSN = d.itemID ? 7000 + d.unitSN : 0;
            result->ItemID = d.itemID;
            result->ItemCount = d.itemCount;
            res.ResultList->push_back(result);
        }
        res.Rank = rank;
        res.RealCash = 700;
        res.BonusCash = 0;
        res.PlayerLevel = 2;
        res.PlayerExp = 0;
        return res;
    }
    plat::Ref<GachaPlayer> Presentation() const { return Under<GachaPlayer>("Canvas/VelmoraPage/Gacha_Root(Clone)"); }
    // Waits until the presentation has revealed everything and unlocked its buttons.
    void RevealAll() {
        // The player is looked up afresh in each check because it appears only some time after the
        // play button was pressed.
        ASSERT_TRUE(RunUntil([&] {
            auto player = Presentation();
            return player && player->Close->Interactable();
        }));
    }
    // The clips started on these channels since the mark, in order.
    static std::vector<std::string> Played(const SoundManager::Channels& channels, std::size_t from = 0) {
        // The mark is the size of the audio log before the action; records from that index on were
        // added after it.
        std::vector<std::string> clips;
        const auto& records = plat::AudioLog::Records();
        for (std::size_t i = from; i < records.size(); ++i)
            for (const auto& channel : channels)
                if (records[i].Source == channel && records[i].Kind == plat::AudioAction::Play)
                    clips.push_back(records[i].Clip);
        return clips;
    }

    // Set by OpenGacha. Tests that reach the page another way must fill it themselves before using
    // the row helpers.
    plat::Ref<GachaManager> page;
};

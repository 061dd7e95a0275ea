/*
 * Drives the player name popup through its two uses, the first run and the change from home,
 * against a scripted game server. A test places the popup under a canvas, types and taps through
 * the fixture, then reads back what the server received, which refusal dialog was cloned under the
 * popup, and what the popup left in Title::IsName. The in-game tests build on the same fixture and
 * add a home screen and a player record whose old name must change or stay. The last tests set the
 * popup's recorded text and positions by hand to check how it undoes doubled keyboard input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "net/AccountRecords.h"
#include "net/ProtocolID.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/format/Text.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "startup/PlayerNameChangePopup.h"
#include "startup/Title.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

// Kept as plain int because Calls() returns a vector of int, which lets whole call sequences be
// compared in one expectation.
constexpr int kPlayerNameChange = static_cast<int>(ProtocolID::PlayerNameChange);
constexpr int kPlayerNameUp = static_cast<int>(ProtocolID::PlayerNameUp);

// Both requests answer with code 0 by default. A test that needs a failure calls On again after
// SetUp, and the later script takes the place of this one.
class PlayerName : public GameServerFixture {
  protected:
    plat::Ref<plat::GameObject> canvas;

    void SetUp() override {
        GameServerFixture::SetUp();
        plat::EventSystem::CreateDefault();
        canvas = plat::GameObject::Create("Canvas");
        server.On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{});
        server.On<PlayerNameUpReq>().Reply(0, PlayerNameUpRes{});
    }
    void TearDown() override {
        // IsName is static and outlives the test, so a name confirmed in one test would otherwise
        // still be marked when the next one starts.
        Title::IsName = false;
        GameServerFixture::TearDown();
    }

    // The popup placed from its template, started, with a small word list of its own.
    plat::Ref<PlayerNameChangePopup> Place(std::string_view name) {
        // Only kInGame selects the in-game template; any other name gets the first-run one.
        const auto prefab = name == PlayerNameChangePopup::kInGame ? PlayerNameChangePopup::InGamePrefab()
                                                                   : PlayerNameChangePopup::FirstRunPrefab();
        auto popup = plat::Instantiate(prefab, canvas->GetTransform())->GetComponent<PlayerNameChangePopup>();
        // Four words separated by "|". The list goes in after the popup is instantiated but before
        // its first frame, so the expectations rest on these words alone.
        popup->checkPattern = std::make_shared<ForbiddenWords>(ForbiddenWords::Parse("バカ|しね|シネ|Kelvo"));
        Frame();
        return popup;
    }
    // Types the name, then taps OK in the next frame.
    void Confirm(const plat::Ref<PlayerNameChangePopup>& popup, const std::string& name) {
        // An empty name is not typed at all, so the field keeps its initial text and only OK is
        // tapped. A failed ASSERT here leaves this helper but not the calling test.
        if (!name.empty()) {
            ASSERT_TRUE(Type(popup->T1, name));
        }
        ASSERT_TRUE(Click(popup->Ok));
    }
    // Names in the order the server received them, over the whole test. They are not cleared
    // between popups, so a loop has to compare counts before and after.
    std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& req : server.RequestsOf<PlayerNameChangeReq>()) names.push_back(req->Name);
        return names;
    }
    std::vector<int> Calls() {
        std::vector<int> calls;
        for (const auto& r : server.Requests()) {
            // Heartbeats are skipped, as are records without a readable request, so that the exact
            // sequences compared in the tests hold only the popup's own calls.
            if (!r.Envelope || !r.Envelope->Req || r.Envelope->Req->GetProtocolID() == ProtocolID::Alive) continue;
            calls.push_back(static_cast<int>(r.Envelope->Req->GetProtocolID()));
        }
        return calls;
    }
    // A dialog instantiated from a template carries "(Clone)" after the template's name. An empty
    // reference means no such child, so a cast to bool tells whether the dialog is open.
    static plat::Ref<plat::GameObject> Under(const plat::Ref<PlayerNameChangePopup>& popup, std::string_view name) {
        auto found = popup->GetTransform()->Find(std::string(name) + "(Clone)");
        return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
    }
};

TEST_F(PlayerName, EachNameIsRefusedOrSentByTheChecksInTheirOrder) {
    // Nothing stands for blank text: no request goes out and neither refusal dialog opens.
    enum class Outcome { Nothing, Sent, Forbidden, TooLong };
    struct Case {
        std::string name;
        Outcome outcome;
    };
    // Blank text is dropped first, whether it holds ASCII or ideographic spaces, then listed words
    // are looked for, then the length is checked. The limit is 10 UTF-16 code units: five emoji at
    // two units each make 10 and pass, one more letter makes 11 and is refused. The name with 8
    // kana, バカ and さ also has 11 units but must show the forbidden dialog, which fixes the order
    // of the last two checks.
    const Case cases[] = {
        {"", Outcome::Nothing},
        {"   ", Outcome::Nothing},
        {"　　", Outcome::Nothing},
        {"おれはバカだ", Outcome::Forbidden},     // a listed word inside a longer one
        {"ばかもの", Outcome::Sent},              // the other kana script, not listed
        {"ﾊﾞｶ", Outcome::Sent},                   // half width, not listed
        {"シネマ", Outcome::Forbidden},           // the other script, listed too
        {"kelvo", Outcome::Sent},                 // case counts
        {"あいうえおかきくけこ", Outcome::Sent},  // 10 code units
        {"あいうえおかきくけこさ", Outcome::TooLong},
        {"あいうえおかきくバカさ", Outcome::Forbidden},  // the word before the length
        {"😀😀😀😀😀", Outcome::Sent},                        // five pairs: 10 code units
        {"😀😀😀😀😀a", Outcome::TooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sentBefore = SentNames().size();
        auto popup = Place(PlayerNameChangePopup::kFirstRun);
        Confirm(popup, c.name);
        if (c.outcome == Outcome::Sent) {
            // A destroyed popup makes its reference read false, so this waits for the popup to
            // close itself after sending.
            ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
            ASSERT_EQ(SentNames().size(), sentBefore + 1);
            EXPECT_EQ(SentNames().back(), c.name);
            EXPECT_TRUE(Title::IsName);
            // Cleared by hand because TearDown runs only after the whole loop, and a later refused
            // row expects the flag to be false.
            Title::IsName = false;
            continue;
        }
        if (c.outcome == Outcome::Nothing) {
            // Checked before any further frame: blank text must not lock the button even briefly.
            EXPECT_TRUE(popup->Ok->Interactable());  // at once
        }
        // Gives a refusal dialog time to open, and an unwanted request time to reach the server,
        // before both are checked.
        Frame(10);
        EXPECT_EQ(SentNames().size(), sentBefore);
        EXPECT_FALSE(Title::IsName);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->Ok->Interactable());
        EXPECT_EQ(popup->T1->GetText(), c.name);
        // Comparing both dialogs with the outcome checks absence as well as presence: a forbidden
        // name must not open the length dialog too, and blank text must open neither.
        EXPECT_EQ(static_cast<bool>(Under(popup, PlayerNameChangePopup::kForbiddenPopup)),
                  c.outcome == Outcome::Forbidden);
        EXPECT_EQ(static_cast<bool>(Under(popup, PlayerNameChangePopup::kTooLongPopup)), c.outcome == Outcome::TooLong);
        // A refused popup stays open, so it is removed here before the next row places its own on
        // the same canvas.
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(PlayerName, TheFirstRunSendsTheNameThenTheFirstNameMarkThenTellsTheTitle) {
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    Confirm(popup, "りんご");
    // Read right after the tap, while the requests are still running: OK stays locked so that a
    // second tap cannot send the name twice.
    EXPECT_FALSE(popup->Ok->Interactable());
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    EXPECT_EQ(Calls(), (std::vector<int>{kPlayerNameChange, kPlayerNameUp}));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"りんご"}));
    EXPECT_EQ(server.RequestsOf<PlayerNameUpReq>().at(0)->Flag, 0);
    EXPECT_TRUE(Title::IsName);
}

TEST_F(PlayerName, AFirstRunNameTheServerDidNotTakeStillLetsTheTitleGoOn) {
    // Replaces the success answer from SetUp with failure code 99 and no record. On the first run
    // this failure does not hold the player back: the second call still goes out, the popup closes
    // and the title is told. The in-game popup treats the same answer differently and stays open.
    server.On<PlayerNameChangeReq>().Reply(99);
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    Confirm(popup, "りんご");
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    EXPECT_EQ(Calls(), (std::vector<int>{kPlayerNameChange, kPlayerNameUp}));
    EXPECT_TRUE(Title::IsName);
}

// The two labels and the player record all start with the same old name, so a test can see for
// each of them whether the change arrived.
class InGameName : public PlayerName {
  protected:
    plat::Ref<HomeManager> home;

    void SetUp() override {
        PlayerName::SetUp();
        // A player at home: the home start has no prologue or tutorial left to play.
        for (const char* flag : {"Prologue1", "Prologue02", "GachaTutorial1", "HenseiTutorial1", "TutorialHensei1",
                                 "TutorialHouse1", "TutorialPresent1"})
            UserManager::PropertyUp(flag, 200);
        auto root = plat::GameObject::Create("HomeManager");
        home = root->AddComponent<HomeManager>();
        // HomeManager is added to a bare object rather than a template, so the labels it shows the
        // name in have to be made and assigned here.
        home->Name = plat::GameObject::Create("Name", root->GetTransform())->AddComponent<plat::Text>();
        home->pName = plat::GameObject::Create("pName", root->GetTransform())->AddComponent<plat::Text>();
        home->Name->SetText("りん");
        home->pName->SetText("りん");
        // Written through the pointer, so a player record has to exist by this point.
        UserManager::Player->Name = "りん";
    }
};

TEST_F(InGameName, ANewNameIsSentAloneAndShownInTheHeaderTheProfileAndThePlayerRecord) {
    auto popup = Place(PlayerNameChangePopup::kInGame);
    Confirm(popup, "みかん");
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    // Unlike the first run, the in-game change sends no PlayerNameUp, and Title::IsName stays
    // false.
    EXPECT_EQ(Calls(), (std::vector<int>{kPlayerNameChange}));
    EXPECT_EQ(home->Name->GetText(), "みかん");
    EXPECT_EQ(home->pName->GetText(), "みかん");
    EXPECT_EQ(UserManager::Player->Name, "みかん");
    EXPECT_FALSE(Title::IsName);
}

TEST_F(InGameName, ANameTheServerDidNotTakeKeepsTheOldOneAndThePopupOpenForAnotherTry) {
    server.On<PlayerNameChangeReq>().Reply(99);
    auto popup = Place(PlayerNameChangePopup::kInGame);
    Confirm(popup, "みかん");
    // A fixed number of frames, because the expected result is that the popup does not close and
    // there is no event to wait for.
    Frame(20);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "PlayerNameChange"));
    EXPECT_EQ(home->Name->GetText(), "りん");
    EXPECT_EQ(home->pName->GetText(), "りん");
    EXPECT_EQ(UserManager::Player->Name, "りん");
    EXPECT_TRUE(popup->Ok->Interactable());

    // The field still holds the typed name, so a second tap on OK sends it again without any
    // typing.
    server.On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{});
    ASSERT_TRUE(Click(popup->Ok));
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    EXPECT_EQ(UserManager::Player->Name, "みかん");
}

TEST_F(InGameName, CancelClosesThePopupWithoutACall) {
    auto popup = Place(PlayerNameChangePopup::kInGame);
    ASSERT_TRUE(Type(popup->T1, "みかん"));
    // Find takes a path relative to the popup's own transform.
    ASSERT_TRUE(Click(popup->GetTransform()->Find("Content/Cancel")->GetGameObject()));
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(home->Name->GetText(), "りん");
}

TEST_F(PlayerName, ARefusalThatCannotBeShownStillLeavesOkUsable) {
    // Set before the popup is placed, so that opening the dialog for the 11-unit name fails to
    // load. The popup must then log the asset's name and release OK, or the player would be stuck
    // with a locked button.
    plat::assets::Content::Instance().InjectFailure(std::string(PlayerNameChangePopup::kTooLongPopup));
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    Confirm(popup, "あいうえおかきくけこさ");
    Frame(5);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "AssetName : PlayerNameOver_Popup"));
    EXPECT_TRUE(popup->Ok->Interactable());
    EXPECT_TRUE(SentNames().empty());
}

TEST_F(PlayerName, TheRefusalClosesWithItsOwnButtonAndTheNameCanBeMended) {
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    Confirm(popup, "おれはバカだ");
    Frame(5);
    auto refusal = Under(popup, PlayerNameChangePopup::kForbiddenPopup);
    ASSERT_TRUE(refusal);
    ASSERT_TRUE(Click(refusal->GetTransform()->Find("Content/CloseButton")->GetGameObject()));
    // Waits on the dialog's own reference; the popup beneath has to survive, since its field is
    // used again below.
    ASSERT_TRUE(RunUntil([&] { return !refusal; }, 50));
    // Replaces the whole text, so nothing of the refused name is left in what is sent.
    popup->T1->SetText("おれ");
    Frame();
    ASSERT_TRUE(Click(popup->Ok));
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"おれ"}));
}

// Each row: the field's text, the recorded S, Tpos and pos, whether the pointer went down, and the
// text afterwards.
TEST_F(PlayerName, TextTheKeyboardEnteredTwiceIsUndoneAtTheNextPress) {
    struct Row {
        const char* what;
        std::string text;
        std::string s;
        int tpos;
        int pos;
        bool press;
        std::string expected;
    };
    // Take "abcdcdyz" with S "abyz": the text grew from P = 4 to 8 units, which fits two copies of
    // "cd". Then r = (8 + 4) / 2 - 4 = 2, the units of "yz" behind the insertion, and one copy is
    // removed. With pos 7 the same sum gives -1 and with pos 1 it gives 5, above P, so both texts
    // stay. Growth by one letter cannot be two copies, and "abab" stays because it equals the
    // recorded text. From an empty record, two equal halves are enough.
    const Row rows[] = {
        {"six letters into an empty field", "abcabc", "", 0, 0, true, "abc"},
        {"five letters", "abcde", "", 0, 0, true, "abcde"},
        {"no press", "abcabc", "", 0, 0, false, "abcabc"},
        {"doubled after the recorded text (|T| = 2A - P)", "xyabab", "xy", 2, 4, true, "xyab"},
        {"doubled inside the text (r = 2)", "abcdcdyz", "abyz", 4, 4, true, "abcdyz"},
        {"r below zero", "abcdcdyz", "abyz", 4, 7, true, "abcdcdyz"},
        {"r above P", "abcdcdyz", "abyz", 4, 1, true, "abcdcdyz"},
        {"one letter more", "abca", "abc", 3, 3, true, "abca"},
        {"unchanged since the frame before", "abab", "abab", 4, 4, true, "abab"},
        {"Japanese", "ゲストゲスト", "", 0, 0, true, "ゲスト"},
        {"a surrogate pair counts two", "😀a😀a", "", 0, 0, true, "😀a"},
        {"code units in the index arithmetic", "😀ねこねこ", "😀", 2, 4, true, "😀ねこ"},
    };
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets the text without the change callback, so the three recorded values assigned next
        // are what the popup compares with.
        popup->T1->SetTextWithoutNotify(row.text);
        popup->S = row.s;
        popup->Tpos = row.tpos;
        popup->pos = row.pos;
        if (row.press) {
            // Touch brings the pointer press that triggers the undo; the plain frame in the other
            // branch must leave even a doubled text alone.
            Touch({0, 0});
        } else {
            Frame();
        }
        EXPECT_EQ(popup->T1->GetText(), row.expected);
        // The record follows the field after every row, undone or not, so the next comparison
        // starts from the text now shown.
        EXPECT_EQ(popup->S, row.expected);
        EXPECT_EQ(popup->Tpos, static_cast<int>(plat::format::Utf16Length(row.expected)));
    }
}

TEST_F(PlayerName, TheFieldRecordsItsAnchorAndRefreshesItsLabelOnlyWhileEditing) {
    auto popup = Place(PlayerNameChangePopup::kFirstRun);
    ASSERT_TRUE(Type(popup->T1, "😀あ"));
    // Counted in UTF-16 code units: two for the emoji and one for あ.
    EXPECT_EQ(popup->Tpos, 3);
    EXPECT_EQ(popup->pos, 3);
    const int before = popup->T1->LabelUpdateCount();
    Frame(3);
    // At least one refresh for each frame while the field is being edited; more are allowed.
    EXPECT_GE(popup->T1->LabelUpdateCount(), before + 3);
    popup->T1->DeactivateInputField();
    // Taken after deactivation, so a refresh caused by ending the edit itself does not count
    // against the three idle frames.
    const int after = popup->T1->LabelUpdateCount();
    Frame(3);
    EXPECT_EQ(popup->T1->LabelUpdateCount(), after);
}

}  // namespace

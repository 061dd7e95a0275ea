/*
 * Drives the rename popup of the party page from opening to server reply, using a short list of
 * refused words. A typed name passes through the popup's checks when OK is clicked. It then either
 * goes to the server as a request or leaves the popup open, sometimes with a refusal popup as its
 * child. The tests read the outcome from the requests the fake server recorded, the player's party
 * data, the dropdown entry and the popup's own state. The last two tests work on the text field
 * itself, where S, Tpos and pos record what the popup last saw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "foundation/ForbiddenWords.h"
#include "foundation/NameEntryRules.h"
#include "net/PartyUnitRecords.h"
#include "party/PartyChangeNamePopUp.h"
#include "platform/core/GameObject.h"
#include "platform/format/Text.h"
#include "platform/ui/EventSystem.h"
#include "tests/party/PartyScreen.h"

namespace {

// Adds the steps the rename tests share. A popup reference turns false once its object is
// destroyed, so the tests use that as the sign that the popup has closed.
class PartyRename : public PartyScreen {
  protected:
    // Code 0 is the reply for an accepted name. It is registered before the home scene opens, and
    // a test that needs a failure registers another reply over it.
    void BeforeOpen() override { server.On<PartyNameChangeReq>().Reply(0, PartyNameChangeRes{}); }

    // The rename button pressed on the party page; the popup started with a small list of its own.
    plat::Ref<PartyChangeNamePopUp> OpenRename() {
        // Both guards make this helper repeatable within one test: a second event system is not
        // created, and the party page is opened only when its rename button is not already
        // showing.
        if (!plat::EventSystem::Current()) plat::EventSystem::CreateDefault();
        if (!hensei->_ChangeNameButton->GetGameObject()->ActiveInHierarchy())
            Await(ui->Party(UIManager::QuestType::None));
        // These checks are EXPECT because a gtest ASSERT cannot be used in a function that returns
        // a value. The caller has to test the returned reference itself.
        EXPECT_TRUE(Click(hensei->_ChangeNameButton));
        auto popup = plat::FindObjectOfType<PartyChangeNamePopUp>();
        EXPECT_TRUE(popup);
        if (!popup) return popup;
        // The popup's own pattern is replaced before a name is typed, so the expected refusals
        // depend on these three words alone.
        popup->checkPattern = std::make_shared<ForbiddenWords>(ForbiddenWords::Parse("バカ|OLBRIN|糞"));
        Frame(30);
        return popup;
    }
    // Clears the field, then types the name as the player would.
    bool Enter(const plat::Ref<PartyChangeNamePopUp>& popup, const std::string& name) {
        // Typing adds to what the field holds, and the popup opens with the current party's name
        // in it, so the field is emptied first and given one frame in that state.
        popup->T1->SetText("");
        Frame();
        return static_cast<bool>(Type(popup->T1, name));
    }
    // The list grows over the whole test, in the order of arrival. Tests that send several names
    // therefore compare its size with an earlier size.
    std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& req : server.RequestsOf<PartyNameChangeReq>()) names.push_back(req->Name);
        return names;
    }
    // A refusal popup is an instance placed under the rename popup and carries the "(Clone)"
    // suffix, so a lookup by the bare prefab name would not find it.
    static bool Under(const plat::Ref<PartyChangeNamePopUp>& popup, std::string_view name) {
        return static_cast<bool>(popup->GetTransform()->Find(std::string(name) + "(Clone)"));
    }
    // The index counts from 0 while a party's SlotNo counts from 1, so callers subtract one. An
    // index past the end throws from at().
    std::string DropdownText(int index) const { return hensei->_DropDown->Options().at(index).text; }
};

TEST_F(PartyRename, ThePopupOpensWithTheCurrentPartysName) {
    UserManager::CurrentParty()->Name = "はじまり";
    auto popup = OpenRename();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->T1->GetText(), "はじまり");
    EXPECT_EQ(popup->S, "はじまり");
}

TEST_F(PartyRename, EachNameIsRefusedOrSentByTheChecksInTheirOrder) {
    enum class Outcome { Nothing, Sent, Forbidden, TooLong };
    struct Case {
        std::string name;
        Outcome outcome;
    };
    // The limit is 10 UTF-16 code units. Five emoji make 5 x 2 = 10 and are sent, and one more
    // letter makes 11 and is refused. The last name has 8 + 2 + 1 = 11 units and also contains a
    // listed word, which shows that the word check comes first.
    const Case cases[] = {
        {"   ", Outcome::Nothing},
        {"　", Outcome::Nothing},
        {"おれはバカだ", Outcome::Forbidden},  // inside a longer name
        {"OLBRIN隊", Outcome::Forbidden},
        {"Olbrin隊", Outcome::Sent},  // only the listed capitals
        {"糞", Outcome::Forbidden},
        {"あ糞い", Outcome::Forbidden},           // a single kanji anywhere
        {"あいうえおかきくけこ", Outcome::Sent},  // 10 code units
        {"あいうえおかきくけこさ", Outcome::TooLong},
        {"😀😀😀😀😀", Outcome::Sent},  // a pair counts two
        {"😀😀😀😀😀a", Outcome::TooLong},
        {"あいうえおかきくバカさ", Outcome::Forbidden},  // the word before the length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may already have sent names, so a case is judged by the growth of the list
        // and not by its total.
        const auto sentBefore = SentNames().size();
        auto popup = OpenRename();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(Enter(popup, c.name));
        ASSERT_TRUE(Click(popup->OKButton));
        if (c.outcome == Outcome::Sent) {
            // An accepted name closes the popup by itself, so the next case can open a new one
            // without cleaning up.
            ASSERT_TRUE(RunUntil([&] { return !popup; }, 200));
            ASSERT_EQ(SentNames().size(), sentBefore + 1);
            EXPECT_EQ(SentNames().back(), c.name);
            continue;
        }
        Frame(20);
        ASSERT_TRUE(popup);
        // A refused name must cause no request, must leave OK usable for another try, and must
        // show the one refusal that fits. A blank name shows neither refusal.
        EXPECT_EQ(SentNames().size(), sentBefore);
        EXPECT_TRUE(popup->OKButton->Interactable());
        EXPECT_EQ(Under(popup, PartyChangeNamePopUp::kForbiddenPopup), c.outcome == Outcome::Forbidden);
        EXPECT_EQ(Under(popup, PartyChangeNamePopUp::kTooLongPopup), c.outcome == Outcome::TooLong);
        // A refused popup stays open. It is destroyed here, with a frame to finish, so that the
        // next OpenRename finds its own popup and not this one.
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(PartyRename, TheForbiddenRefusalCoversTheRenamePopupAndReturnsToIt) {
    auto popup = OpenRename();
    ASSERT_TRUE(Enter(popup, "バカ"));
    ASSERT_TRUE(Click(popup->OKButton));
    Frame(20);
    auto refusal = popup->GetTransform()->Find(std::string(PartyChangeNamePopUp::kForbiddenPopup) + "(Clone)");
    ASSERT_TRUE(refusal);
    // The overlay is hidden while the refusal is up and has to come back when the refusal closes,
    // otherwise the rename popup would return without it.
    EXPECT_FALSE(popup->Overlay->ActiveSelf());
    ASSERT_TRUE(Click(refusal->Find("Content/CloseButton")->GetGameObject()));
    Frame(30);
    EXPECT_FALSE(refusal);
    EXPECT_TRUE(popup->Overlay->ActiveSelf());
}

TEST_F(PartyRename, ATakenNameIsSentForTheCurrentPartyAndShownInItsDropdownEntry) {
    // The slot changes before the popup opens. Index 1 is the party with serial number 102, so a
    // request for another party would show up in the checks below.
    UserManager::ChangePartySlot(1);
    Frame();
    auto popup = OpenRename();
    ASSERT_TRUE(Enter(popup, "だいに"));
    ASSERT_TRUE(Click(popup->OKButton));
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 200));
    const auto sent = server.RequestsOf<PartyNameChangeReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->PartySN, 102);
    EXPECT_EQ(sent[0]->Name, "だいに");
    EXPECT_EQ(UserManager::Parties[1]->Name, "だいに");
    EXPECT_EQ(DropdownText(UserManager::Parties[1]->SlotNo - 1), "だいに");
}

TEST_F(PartyRename, ANameTheServerDidNotTakeChangesNothingAndOkComesBack) {
    // This takes the place of the accepting reply from BeforeOpen. The code is not 0 and no body
    // comes with it.
    server.On<PartyNameChangeReq>().Reply(99);
    const auto before = UserManager::CurrentParty()->Name;
    const auto shown = DropdownText(0);
    auto popup = OpenRename();
    ASSERT_TRUE(Enter(popup, "あたらしい"));
    ASSERT_TRUE(Click(popup->OKButton));
    Frame(40);
    ASSERT_TRUE(popup);
    // One request did go out, so the unchanged name and dropdown below result from the reply and
    // not from a check that stopped the name earlier.
    EXPECT_EQ(SentNames().size(), 1u);
    EXPECT_EQ(UserManager::CurrentParty()->Name, before);
    EXPECT_EQ(DropdownText(0), shown);
    EXPECT_TRUE(popup->OKButton->Interactable());
}

TEST_F(PartyRename, CancelClosesWithoutACall) {
    const auto before = UserManager::CurrentParty()->Name;
    auto popup = OpenRename();
    ASSERT_TRUE(Enter(popup, "あたらしい"));
    ASSERT_TRUE(Click(popup->CancelButton));
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    EXPECT_TRUE(SentNames().empty());
    EXPECT_EQ(UserManager::CurrentParty()->Name, before);
}

// Each row: the field's text, the recorded S, Tpos and pos, whether the pointer went down, and the
// text afterwards.
TEST_F(PartyRename, TextTheKeyboardEnteredTwiceIsUndoneAtTheNextPress) {
    struct Row {
        const char* what;
        std::string text;
        std::string s;
        int tpos;
        int pos;
        bool press;
        std::string expected;
    };
    // In the first row the record is "xy" and the field holds "xyyz", so the repeated "y" is taken
    // out and "xyz" remains. With an empty record "abab" is halved to "ab", while the three
    // letters of "aba" cannot be two equal halves and stay. The rows with a span out of range, or
    // one that would split an emoji, also keep their text.
    const Row rows[] = {
        {"k = 1", "xyyz", "xy", 2, 2, true, "xyz"},
        {"no press", "xyyz", "xy", 2, 2, false, "xyyz"},
        {"empty record", "abab", "", 0, 0, true, "ab"},
        {"odd length", "aba", "", 0, 0, true, "aba"},
        {"k below zero", "xyyz", "xy", 2, 5, true, "xyyz"},
        {"k above T", "xyyzzz", "xy", 2, -2, true, "xyyzzz"},
        {"a span that would cut a surrogate pair", "a😀😀", "a", 1, 0, true, "a😀😀"},
    };
    auto popup = OpenRename();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The text is set without raising the field's change event, and the three recorded values
        // are written afterwards, so the popup meets exactly the state the row describes.
        popup->T1->SetTextWithoutNotify(row.text);
        popup->S = row.s;
        popup->Tpos = row.tpos;
        popup->pos = row.pos;
        if (row.press) {
            Touch({0, 0});
        } else {
            Frame();
        }
        EXPECT_EQ(popup->T1->GetText(), row.expected);
        // Whether or not something was undone, the record ends equal to the field's text, with
        // Tpos as its length in UTF-16 units. The next press is compared with that state.
        EXPECT_EQ(popup->S, row.expected);
        EXPECT_EQ(popup->Tpos, static_cast<int>(plat::format::Utf16Length(row.expected)));
    }
}

TEST_F(PartyRename, TheFieldRecordsItsAnchorAndRedrawsItsLabelOnlyWhileAcceptingInput) {
    auto popup = OpenRename();
    ASSERT_TRUE(Enter(popup, "😀あ"));
    // The emoji takes two code units and the kana one, so both positions are 3 although the player
    // sees two characters.
    EXPECT_EQ(popup->Tpos, 3);
    EXPECT_EQ(popup->pos, 3);
    const int before = popup->T1->LabelUpdateCount();
    Frame(3);
    // At least one redraw per frame is required while the field accepts input. After it is
    // deactivated the count must not move at all.
    EXPECT_GE(popup->T1->LabelUpdateCount(), before + 3);
    popup->T1->DeactivateInputField();
    const int after = popup->T1->LabelUpdateCount();
    Frame(3);
    EXPECT_EQ(popup->T1->LabelUpdateCount(), after);
}

}  // namespace

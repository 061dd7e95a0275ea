/*
 * Checks the value rules of single widgets by calling their setters directly, without simulated
 * clicks. The tests share a pattern: listeners append to a vector, setters are called in a chosen
 * order, and the vector is compared with the changes that should have been announced. Much of this
 * is about silence, since setting the current value again, or using a WithoutNotify setter, must
 * add no entry. The order of calls inside a test therefore carries meaning, as later expectations
 * build on the state left by earlier lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Widgets : public plat::testing::EngineFixture {};

// Comparisons with NaN are false, so a clamp made of plain comparisons can let it through. The
// slider and the image fill must both turn it into 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Widgets, SliderClampsEverySetAndReclampsWhenABoundMoves) {
    struct Case {
        float min, max;
        bool whole;
        float set, expect;
    };
    // Whole numbers round halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. In the
    // range with minimum 5 and maximum 1 the minimum wins: setting 3 yields 5.
    const std::vector<Case> cases = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1}, {0, 1, false, kNaN, 0},
        {0, 10, true, 2.5f, 2},      {0, 10, true, 3.5f, 4}, {5, 1, false, 3, 5}, {-2, 2, false, -9, -2},
    };
    for (const auto& c : cases) {
        auto s = GameObject::Create("Slider")->AddComponent<Slider>();
        s->SetMaxValue(c.max);
        s->SetMinValue(c.min);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_EQ(s->Value(), c.expect) << "range [" << c.min << ", " << c.max << "] set " << c.set;
    }

    auto s = GameObject::Create("Slider")->AddComponent<Slider>();
    s->SetMaxValue(100);
    s->SetValue(80);
    std::vector<float> seen;
    // Added after the value reached 80, so that set-up is not recorded and setting 80 again is no
    // change. Lowering the maximum to 50 pulls the value to 50, and raising the minimum to 60
    // pushes it to 60 although the maximum is still 50.
    s->ValueChanged().AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(80);
    s->SetMaxValue(50);
    s->SetMinValue(60);
    // Skips the listener but not the clamp: 0 is raised to the minimum, so the value stays 60.
    s->SetValueWithoutNotify(0);
    EXPECT_EQ(seen, (std::vector<float>{50, 60}));
    EXPECT_EQ(s->Value(), 60);
}

TEST_F(Widgets, DropdownNotifiesOnlyOnAChangeAndShowsTheChosenOption) {
    auto caption = GameObject::Create("Label")->AddComponent<Text>();
    auto d = GameObject::Create("Party")->AddComponent<Dropdown>();
    d->SetCaptionText(caption);
    std::vector<int> seen;
    d->ValueChanged().AddListener([&](int v) { seen.push_back(v); });

    d->SetValue(2);  // no options yet: ignored
    d->AddOptions(std::vector<std::string>{"Party 1", "Party 2", "Party 3"});
    d->SetValue(0);  // the current value
    d->SetValue(9);  // clamped to the last
    d->SetValue(2);  // now the current value again
    // No listener runs, yet the value moves to 1 and the caption follows it, so skipping the
    // notification does not skip the redraw.
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(d->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Party 2");

    // Options gives access to the stored list itself, so this edit changes the option but nothing
    // tells the caption.
    d->Options()[1].text = "Renamed";
    EXPECT_EQ(caption->GetText(), "Party 2") << "an edit shows only after a refresh";
    d->RefreshShownValue();
    EXPECT_EQ(caption->GetText(), "Renamed");

    d->ClearOptions();
    // Clearing takes the value from 1 back to 0 without an announcement, which is why seen still
    // holds just the earlier 2.
    EXPECT_EQ(d->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(Widgets, ToggleGroupKeepsOneOnAndNotifiesOnlyChanges) {
    auto group = GameObject::Create("Tabs")->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> tabs;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        auto t = GameObject::Create("Tab" + std::to_string(i))->AddComponent<Toggle>();
        t->SetGroup(group);
        // The index is captured by value because the listener outlives the loop variable. Entries
        // read as the tab's index followed by + for on or - for off.
        t->ValueChanged().AddListener([&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    // Turning tab 2 on makes the group turn tab 0 off, and the loss is announced before the gain:
    // "0-" comes before "2+".
    tabs[2]->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"0+", "0-", "2+"}));

    seen.clear();
    tabs[2]->SetIsOn(false);  // the only one on, and the group allows no switch-off
    tabs[2]->SetIsOn(true);
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_TRUE(seen.empty());

    // Once switching off is allowed, the call that was ignored above takes effect and leaves the
    // group with no toggle on.
    group->SetAllowSwitchOff(true);
    tabs[2]->SetIsOn(false);
    EXPECT_EQ(seen, std::vector<std::string>{"2-"});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, InputFieldCountsTheLimitAndPositionsInUtf16Units) {
    auto label = GameObject::Create("Label")->AddComponent<Text>();
    auto f = GameObject::Create("Name")->AddComponent<InputField>();
    f->SetTextComponent(label);
    std::vector<std::string> changes;
    f->ValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });

    // The limit counts UTF-16 units: a and b take two and the emoji's surrogate pair takes two
    // more, so the first text is cut after the emoji. In the next text the pair would need units 4
    // and 5, so it is dropped whole and three units remain.
    f->SetCharacterLimit(4);
    f->SetText(
        "ab\xF0\x9F\x98\x80"
        "cd");  // a, b, one pair (2 units), c, d
    EXPECT_EQ(f->GetText(), "ab\xF0\x9F\x98\x80");
    f->SetText("abc\xF0\x9F\x98\x80");  // the pair would straddle the limit
    EXPECT_EQ(f->GetText(), "abc");
    EXPECT_EQ(label->GetText(), "abc");
    EXPECT_EQ(changes.size(), 2u);

    // Positions are clamped to the text, so 9 becomes 3, the length of "abc".
    f->SetCaretPosition(9);
    EXPECT_EQ(f->CaretPosition(), 3);
    f->SetSelectionAnchorPosition(1);
    // Shorter text pulls the caret back from 3 to 1, while the anchor at 1 still fits and stays.
    f->SetText("x");
    EXPECT_EQ(f->CaretPosition(), 1);
    EXPECT_EQ(f->SelectionAnchorPosition(), 1);

    f->InsertText("y");
    EXPECT_EQ(f->GetText(), "x") << "typing needs focus";
    f->ActivateInputField();
    f->InsertText("\xE3\x81\x82yzw");  // あ, y, z fit; w is past the limit
    EXPECT_EQ(f->GetText(), "x\xE3\x81\x82yz");
    // The kana is three bytes in UTF-8 but one UTF-16 unit, so x plus three accepted characters
    // puts the caret at 4.
    EXPECT_EQ(f->CaretPosition(), 4);
    EXPECT_EQ(f->SelectionAnchorPosition(), 4);
    EXPECT_EQ(changes.back(), "x\xE3\x81\x82yz");
    // Three SetText changes plus one for each of the three accepted characters; the insert
    // attempted without focus added none.
    EXPECT_EQ(changes.size(), 6u);
}

TEST_F(Widgets, ImageFillStaysWithinZeroAndOne) {
    auto img = GameObject::Create("Gauge")->AddComponent<Image>();
    const std::vector<std::pair<float, float>> cases = {{0.5f, 0.5f}, {-0.1f, 0}, {1.5f, 1}, {kNaN, 0}, {1, 1}};
    for (auto [set, expect] : cases) {
        img->SetFillAmount(set);
        EXPECT_EQ(img->FillAmount(), expect) << set;
    }
    // No sprite is set yet, so this call has no size to take and must simply return. The same call
    // after SetSprite copies the sprite's 96 by 64.
    img->SetNativeSize();
    img->SetSprite(Sprite::Create("icon", 96, 64));
    img->SetNativeSize();
    EXPECT_EQ(img->GetTransform()->SizeDelta(), (Vector2{96, 64}));
}

TEST_F(Widgets, AtlasFindsSpritesByExactName) {
    auto atlas = SpriteAtlas::Create("ItemIconAtlas", {"item_001", "item_002"});
    ASSERT_TRUE(atlas->GetSprite("item_002"));
    EXPECT_EQ(atlas->GetSprite("item_002")->Name(), "item_002");
    EXPECT_EQ(atlas->GetSprite("item_002"), atlas->GetSprite("item_002"));
    EXPECT_FALSE(atlas->GetSprite("Item_002"));
    EXPECT_FALSE(atlas->GetSprite("item_002 "));

    // A later sprite of a held name replaces it; a sprite renamed after it was added answers to its new name only.
    auto replacement = Sprite::Create("item_001", 8, 8);
    atlas->Add(replacement);
    EXPECT_EQ(atlas->GetSprite("item_001"), replacement);
    // The replacement takes over the old entry for its name, so the count stays at 2.
    EXPECT_EQ(atlas->SpriteCount(), 2);
    // The lookup hands out the sprite the atlas holds, so renaming it through that reference also
    // changes which name the atlas finds it by.
    atlas->GetSprite("item_002")->SetName("item_003");
    EXPECT_FALSE(atlas->GetSprite("item_002"));
    ASSERT_TRUE(atlas->GetSprite("item_003"));
    EXPECT_EQ(atlas->GetSprite("item_003")->Name(), "item_003");
}

TEST_F(Widgets, ScrollRectAndItsScrollbarFollowEachOther) {
    auto view = GameObject::Create("Scroll View")->AddComponent<ScrollRect>();
    auto bar = GameObject::Create("Scrollbar")->AddComponent<Scrollbar>();
    view->SetVerticalScrollbar(bar);
    EXPECT_EQ(bar->Value(), 1);
    int moves = 0;
    view->ValueChanged().AddListener([&](Vector2) { ++moves; });
    view->SetVerticalNormalizedPosition(-2);
    EXPECT_EQ(bar->Value(), 0);
    bar->SetValue(0.5f);
    EXPECT_EQ(view->VerticalNormalizedPosition(), 0.5f);
    // One notification for the view's move to 0, clamped from -2, and one for the bar's move to
    // 0.5. The two widgets update each other, so an echo between them would raise this count.
    EXPECT_EQ(moves, 2);
}

}  // namespace

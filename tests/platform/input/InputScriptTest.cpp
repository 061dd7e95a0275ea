/*
 * Plays JSON input scripts against live objects and checks when, and whether, their events land. A
 * script goes through InputScript::Parse and Input::SetScript, then plays as Frame or AdvanceMs
 * moves the engine on, while listeners append to a local trace that is compared at the end.
 * Entries play in order, so a waiting one holds back those behind it. Skips, drops and parse
 * errors are read from the captured log, as they raise nothing in the trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/TapGesture.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Scripted : public plat::testing::EngineFixture {};

TEST_F(Scripted, EventsLandAtTheirFrameOrTime) {
    EventSystem::CreateDefault();
    std::vector<std::string> trace;
    auto title = GameObject::Create("Title");
    title->AddComponent<TapGesture>()->Tapped().Add(
        [&](Ref<TapGesture>, const GestureArgs&) { trace.push_back("tap@" + std::to_string(Time::FrameCount())); });
    auto ok = GameObject::Create("OK", title->GetTransform())->AddComponent<Button>();
    ok->Clicked().AddListener([&] { trace.push_back("click@" + std::to_string(Time::RealMicros() / 1000)); });

    // A frame lasts 10 ms here, so the click at 100 ms falls in frame 10, and 25 frames carry the
    // script past all three entries. The path that matches no object leaves a warning and no
    // trace.
    auto script = InputScript::Parse(R"([
        {"frame": 3, "kind": "tap", "path": "Title"},
        {"ms": 100, "kind": "click", "path": "Title/OK"},
        {"frame": 20, "kind": "tap", "path": "Nowhere"}
    ])");
    ASSERT_TRUE(script);
    Input::SetScript(*script);
    Frame(25);
    EXPECT_EQ(trace, (std::vector<std::string>{"tap@3", "click@100"}));
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "\"Nowhere\""));
}

TEST_F(Scripted, AWaitingClickLandsTheFrameAfterItsControlIsReadyAndIsDroppedAfterThirtySeconds) {
    EventSystem::CreateDefault();
    std::vector<std::string> trace;
    auto start = GameObject::Create("Start")->AddComponent<Button>();
    // The button becomes ready in two steps: active after the first second, interactable after the
    // next. Being active alone must not release the click, which is why the trace is still empty
    // at 2000 ms.
    start->GetGameObject()->SetActive(false);
    start->Clicked().AddListener([&] { trace.push_back("start@" + std::to_string(Time::RealMicros() / 1000)); });

    auto script = InputScript::Parse(R"([
        {"kind": "click", "path": "Start", "wait": true},
        {"kind": "click", "path": "Confirm", "wait": true},
        {"ms": 0, "kind": "quit"}
    ])");
    ASSERT_TRUE(script);
    Input::SetScript(*script);
    AdvanceMs(1000);
    start->GetGameObject()->SetActive(true);
    start->SetInteractable(false);
    AdvanceMs(1000);
    EXPECT_TRUE(trace.empty());
    start->SetInteractable(true);
    Frame(2);
    // Ready at 2010; the click comes a frame later, once a control placed that frame has started.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@2020"}));

    // The quit is timed at 0 ms yet stays behind the waiting clicks. The thirty seconds for
    // "Confirm" count from when its turn comes, at about 2020 ms, not from the start of the
    // script: 29900 ms later the clock shows 31920 and it still waits, and another 200 ms takes it
    // past its limit. Dropping it then lets the quit come due.
    EXPECT_FALSE(Input::ScriptQuitDue());
    AdvanceMs(29900);
    EXPECT_FALSE(Input::ScriptQuitDue());
    AdvanceMs(200);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "dropped the click on \"Confirm\""));
    EXPECT_TRUE(Input::ScriptQuitDue());
    EXPECT_EQ(trace.size(), 1u);
}

// A dialog kept at scale 0 while hidden is active and interactable, yet no touch can hit it: its button is not
// ready, for a waiting click as for a skip path, until it is shown at a size again.
TEST_F(Scripted, AControlShownAtScaleZeroIsNotReadyUntilItHasASize) {
    const struct {
        const char* what;
        bool onDialog;  // the scale on the dialog, else on its button
        Vector3 hidden;
    } cases[] = {
        {"a dialog at scale 0", true, {0, 0, 0}},
        {"a dialog flat in x", true, {0, 1, 1}},
        {"a button flat in y", false, {1, 0, 1}},
    };
    EventSystem::CreateDefault();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> trace;
        auto dialog = GameObject::Create("Dialog");
        auto end = GameObject::Create("End", dialog->GetTransform())->AddComponent<Button>();
        end->Clicked().AddListener([&] { trace.push_back("end"); });
        auto next = GameObject::Create("Next")->AddComponent<Button>();
        next->Clicked().AddListener([&] { trace.push_back("next"); });
        // Scaling the dialog leaves the button's own local scale alone, so those rows pass only if
        // the scale of the parents counts too.
        auto scaled = c.onDialog ? dialog->GetTransform() : end->GetTransform();
        scaled->SetLocalScale(c.hidden);

        // "Dialog/End" plays two parts: its readiness would skip the first click, and it is the
        // target of the second. While it is hidden, "Next" must therefore be clicked and the
        // second entry must wait.
        auto script = InputScript::Parse(R"([
            {"kind": "click", "path": "Next", "wait": true, "skipWhen": "Dialog/End"},
            {"kind": "click", "path": "Dialog/End", "wait": true}
        ])");
        ASSERT_TRUE(script);
        Input::SetScript(*script);
        AdvanceMs(1000);
        EXPECT_EQ(trace, (std::vector<std::string>{"next"})) << "the hidden button neither skips nor takes a click";
        scaled->SetLocalScale({0.1f, 0.1f, 1});
        Frame(3);
        EXPECT_EQ(trace, (std::vector<std::string>{"next", "end"})) << "shown, if still small, it is ready";
        // The next row creates objects with the same names, so the old ones are destroyed and a
        // frame is run first. Otherwise a script path could still find a button from this row.
        Destroy(dialog);
        Destroy(next->GetGameObject());
        Frame();
    }
}

TEST_F(Scripted, AWaitingClickIsSkippedAtOnceWhileItsSkipPathIsReadyAndTheNextLandsAsUsual) {
    EventSystem::CreateDefault();
    std::vector<std::string> trace;
    auto home = GameObject::Create("Home")->AddComponent<Button>();
    home->Clicked().AddListener([&] { trace.push_back("home"); });
    home->GetGameObject()->SetActive(false);

    // No object is ever called "FirstRun", so only the skip path can move the script on quickly.
    // While "Home" is inactive the first entry just waits; once it is ready, that entry is skipped
    // and the second clicks "Home", all within three frames and far short of the thirty-second
    // drop.
    auto script = InputScript::Parse(R"([
        {"kind": "click", "path": "FirstRun", "wait": true, "skipWhen": "Home"},
        {"kind": "click", "path": "Home", "wait": true}
    ])");
    ASSERT_TRUE(script);
    Input::SetScript(*script);
    AdvanceMs(1000);
    EXPECT_TRUE(trace.empty());
    home->GetGameObject()->SetActive(true);
    Frame(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"home"}));
    EXPECT_TRUE(Log().Contains(log::Level::Info, "skipped the click on \"FirstRun\""));
    EXPECT_FALSE(Log().Contains(log::Level::Warning, "dropped"));
}

TEST_F(Scripted, AWaitingClickWhoseScreenIsNotThereWhenItComesDueIsSkippedAndOneWhoseScreenIsThereWaitsForIt) {
    EventSystem::CreateDefault();
    std::vector<std::string> trace;
    auto question = GameObject::Create("Question");
    auto answer = GameObject::Create("Answer", question->GetTransform())->AddComponent<Button>();
    answer->Clicked().AddListener([&] { trace.push_back("answer"); });
    question->SetActive(false);
    auto next = GameObject::Create("Next")->AddComponent<Button>();
    next->Clicked().AddListener([&] { trace.push_back("next"); });

    // Unlike "skipWhen", which needs a control that is ready, "skipUnless" asks whether the named
    // screen is there at all. An inactive "Question" counts as not there, so the first entry is
    // skipped and leaves an info line rather than a warning.
    const char* json = R"([
        {"kind": "click", "path": "Question/Answer", "wait": true, "skipUnless": "Question"},
        {"kind": "click", "path": "Next", "wait": true}
    ])";
    auto script = InputScript::Parse(json);
    ASSERT_TRUE(script);
    Input::SetScript(*script);
    Frame(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(
        Log().Contains(log::Level::Info, "skipped the click on \"Question/Answer\", \"Question\" is not there"));

    // The question up, its answer not yet interactable: the entry waits rather than skips.
    trace.clear();
    question->SetActive(true);
    answer->SetInteractable(false);
    Input::SetScript(*InputScript::Parse(json));
    AdvanceMs(1000);
    // "Next" has been ready all along, so an empty trace also shows that a later entry does not
    // overtake one that waits.
    EXPECT_TRUE(trace.empty());
    answer->SetInteractable(true);
    Frame(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"answer", "next"}));
    EXPECT_FALSE(Log().Contains(log::Level::Warning, "dropped"));
}

TEST_F(Scripted, ANumberedPathClicksTheNthOfTheShownRowsThatShareAName) {
    EventSystem::CreateDefault();
    std::vector<std::string> trace;
    auto list = GameObject::Create("List");
    for (const char* label : {"first", "hidden", "second", "third"}) {
        auto row = GameObject::Create("Row(Clone)", list->GetTransform());
        auto buy = GameObject::Create("Buy", row->GetTransform())->AddComponent<Button>();
        // The label is captured by value because the loop variable changes with each row, while
        // the trace is shared by reference.
        buy->Clicked().AddListener([&trace, label] { trace.push_back(label); });
        row->SetActive(std::string_view(label) != "hidden");
    }
    // Numbers start at 1 and count only active rows. Row 3 is therefore "third"; if the hidden row
    // counted, it would be "second". The first entry names a row that has no button of its own:
    // its click does not reach the "Buy" child, and it does not hold up the entry after it.
    auto script = InputScript::Parse(R"([
        {"kind": "click", "path": "List/Row(Clone)#2", "wait": true},
        {"kind": "click", "path": "List/Row(Clone)#3/Buy", "wait": true}
    ])");
    ASSERT_TRUE(script);
    Input::SetScript(*script);
    Frame(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"third"}));
}

// A popup that binds its button when it starts, as the game's popups do.
class BindsOnStart : public Component {
  public:
    std::function<void()> onClick;
    Ref<Button> button;

  protected:
    void Start() override { button->Clicked().AddListener(onClick); }
};

TEST_F(Scripted, ATypedTextLandsInItsFieldAndTheNextClickReachesAPopupPlacedAfterIt) {
    EventSystem::CreateDefault();
    auto field = GameObject::Create("Name")->AddComponent<InputField>();
    auto script = InputScript::Parse(R"([
        {"kind": "type", "path": "Name", "text": "ゲスト", "wait": true},
        {"kind": "click", "path": "Popup/OK", "wait": true},
        {"kind": "click", "path": "Popup/OK", "afterMs": 500}
    ])");
    ASSERT_TRUE(script);
    // The replacement goes in after parsing and before the script is set, so the field must
    // receive this text and not the one in the JSON.
    script->ReplaceTypedText("りんご");
    Input::SetScript(*script);
    Frame(3);
    EXPECT_EQ(field->GetText(), "りんご");

    std::vector<int64_t> clicks;
    auto popup = GameObject::Create("Popup")->AddComponent<BindsOnStart>();
    popup->button = GameObject::Create("OK", popup->GetTransform())->AddComponent<Button>();
    popup->onClick = [&] { clicks.push_back(Time::RealMicros() / 1000); };
    Frame(3);
    ASSERT_EQ(clicks.size(), 1u);
    // "afterMs" counts from the click before it. The popup is made at 30 ms, is ready at 40 and is
    // clicked at 50. Three frames and 480 ms bring the clock to 540, only 490 ms after that click,
    // so the second is not yet due; 40 ms more takes it past 500.
    AdvanceMs(480);
    EXPECT_EQ(clicks.size(), 1u);
    AdvanceMs(40);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_GE(clicks[1] - clicks[0], 500);
}

TEST_F(Scripted, AMalformedScriptIsRejectedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a fragment of the warning, enough to tell one rule from another. Events are
    // numbered from 0, and the first tap fails because it has no time and does not wait. Giving
    // both "frame" and "ms" is refused as well, and the skip paths are valid only on a waiting
    // entry.
    for (auto c : {Case{"{", "parse"}, Case{"{}", "not an array"}, Case{R"([{"kind": "tap", "path": "A"}])", "event 0"},
                   Case{R"([{"frame": 1, "kind": "swipe"}])", "unknown kind \"swipe\""},
                   Case{R"([{"frame": 1, "ms": 2, "kind": "touch"}])", "one of"},
                   Case{R"([{"frame": 1, "kind": "click"}])", "needs a \"path\""},
                   Case{R"([{"kind": "touch", "wait": true}])", "needs a \"path\""},
                   Case{R"([{"kind": "click", "path": "A", "wait": 1}])", "\"wait\" is not a boolean"},
                   Case{R"([{"frame": 1, "kind": "touch", "x": "left"}])", "\"x\" is not a number"},
                   Case{R"([{"frame": 1, "kind": "type", "path": "A"}])", "needs a \"text\""},
                   Case{R"([{"afterMs": -5, "kind": "touch"}])", "\"afterMs\""},
                   Case{R"([{"frame": 1, "kind": "click", "path": "A", "skipWhen": "B"}])", "needs \"wait\""},
                   Case{R"([{"kind": "click", "path": "A", "wait": true, "skipWhen": 2}])", "not a string"},
                   Case{R"([{"frame": 1, "kind": "click", "path": "A", "skipUnless": "B"}])", "needs \"wait\""}}) {
        // Without clearing the log, a warning left by an earlier row could satisfy this one.
        Log().Clear();
        EXPECT_FALSE(InputScript::Parse(c.json)) << c.json;
        EXPECT_TRUE(Log().Contains(log::Level::Warning, c.reason)) << c.json;
    }
}

}  // namespace

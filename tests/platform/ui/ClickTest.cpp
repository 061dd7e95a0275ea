/*
 * Checks when a simulated click reaches its widget and which ClickRefusal comes back when it does
 * not. The fixture builds a small UI tree before each test, and a test changes that tree, calls
 * Click, SelectDropdown or Type, then compares the result with what the widget's own listeners
 * recorded. Both sides matter: a refusal must leave the listeners silent, and an accepted click
 * must run them. The table test rebuilds the screen for each row, so no row sees the changes of
 * another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/Toggle.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// A screen as the game builds one: an event system, a canvas with a window holding the OK button.
class Clicks : public plat::testing::EngineFixture {
  public:
    // Also called by hand from the table test, so it has to restore the whole starting state on a
    // used fixture object. That is why clicks is zeroed here although the field has an
    // initializer.
    void SetUp() override {
        EngineFixture::SetUp();
        clicks = 0;
        events = EventSystem::CreateDefault();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        window = GameObject::Create("Window", canvas->GetTransform());
        ok = GameObject::Create("OK", window->GetTransform())->AddComponent<Button>();
        ok->Clicked().AddListener([this] { ++clicks; });
    }

    // Adds an image that covers the screen as the last child of the parent, so by default it is
    // drawn after the siblings already there. It returns the image so that a case can move it,
    // switch it off or take it out of raycasting.
    Ref<Image> Blocker(const std::string& name, Ref<GameObject> parent) {
        auto img = GameObject::Create(name, parent->GetTransform())->AddComponent<Image>();
        img->SetBlocksScreen(true);
        return img;
    }

    // Kept as members because the table's cases disable, extend or destroy these objects after the
    // screen is built.
    Ref<GameObject> events, canvas, window;
    Ref<Button> ok;
    int clicks = 0;
};

TEST_F(Clicks, AreDeliveredOnlyUnderTheEventSystemRules) {
    // One row: arrange alters a freshly built screen, and expect is the refusal the click must
    // report, with None standing for a delivered click. The fixture is passed as an argument, so
    // the lambdas need no capture.
    struct Case {
        const char* what;
        std::function<void(Clicks&)> arrange;
        ClickRefusal expect;
    };
    const std::vector<Case> cases = {
        {"a plain click", [](Clicks&) {}, ClickRefusal::None},
        {"button switched off", [](Clicks& f) { f.ok->SetEnabled(false); }, ClickRefusal::ReceiverDisabled},
        {"button not interactable", [](Clicks& f) { f.ok->SetInteractable(false); }, ClickRefusal::NotInteractable},
        {"window inactive", [](Clicks& f) { f.window->SetActive(false); }, ClickRefusal::TargetInactive},
        {"group not interactable", [](Clicks& f) { f.window->AddComponent<CanvasGroup>()->SetInteractable(false); },
         ClickRefusal::GroupNotInteractable},
        {"group lets no raycast through",
         [](Clicks& f) { f.canvas->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         ClickRefusal::GroupBlocksNoRaycasts},
        {"switched-off group counts for nothing",
         [](Clicks& f) {
             // Had the group stayed enabled, this would be the GroupNotInteractable case above.
             // Switching it off must cancel its effect and let the click through.
             auto g = f.window->AddComponent<CanvasGroup>();
             g->SetInteractable(false);
             g->SetEnabled(false);
         },
         ClickRefusal::None},
        {"event system off", [](Clicks& f) { f.events->GetComponent<EventSystem>()->SetEnabled(false); },
         ClickRefusal::EventSystemDisabled},
        {"input module off", [](Clicks& f) { f.events->GetComponent<InputModule>()->SetEnabled(false); },
         ClickRefusal::InputModuleDisabled},
        {"no event system", [](Clicks& f) { Destroy(f.events); }, ClickRefusal::NoEventSystem},
        {"blocker drawn after the window", [](Clicks& f) { f.Blocker("Panel", f.canvas); }, ClickRefusal::Blocked},
        {"blocker drawn before the window",
         [](Clicks& f) { f.Blocker("Panel", f.canvas)->GetTransform()->SetAsFirstSibling(); }, ClickRefusal::None},
        {"blocker that is no raycast target", [](Clicks& f) { f.Blocker("Panel", f.canvas)->SetRaycastTarget(false); },
         ClickRefusal::None},
        {"blocker switched off", [](Clicks& f) { f.Blocker("Panel", f.canvas)->SetEnabled(false); },
         ClickRefusal::None},
        {"blocker under a group that lets raycasts through",
         [](Clicks& f) {
             // The group sits above the blocker here, not above the button. The panel is still
             // drawn after the window, but its group takes it out of raycasting, so the click
             // passes it.
             auto holder = GameObject::Create("Holder", f.canvas->GetTransform());
             holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             f.Blocker("Panel", holder);
         },
         ClickRefusal::None},
        {"the button's own background", [](Clicks& f) { f.Blocker("Background", f.ok->GetGameObject()); },
         ClickRefusal::None},
        {"the window's backdrop behind the button",
         [](Clicks& f) { f.window->AddComponent<Image>()->SetBlocksScreen(true); }, ClickRefusal::None},
        {"blocker in an earlier canvas sorted in front",
         [](Clicks& f) {
             // Moving this canvas to the front of the sibling order would put it behind by
             // hierarchy alone. The expected Blocked therefore shows that sorting order 10
             // outweighs sibling order between canvases.
             auto front = GameObject::Create("Front");
             front->GetTransform()->SetAsFirstSibling();
             front->AddComponent<Canvas>()->SetSortingOrder(10);
             f.Blocker("Panel", front);
         },
         ClickRefusal::Blocked},
        {"blocker in a later canvas sorted behind",
         [](Clicks& f) {
             // The mirror image of the case before: created later, which would put it in front,
             // but order -1 sends it behind the canvas with the button.
             auto back = GameObject::Create("Back");
             back->AddComponent<Canvas>()->SetSortingOrder(-1);
             f.Blocker("Panel", back);
         },
         ClickRefusal::None},
        {"blocker in a nested canvas that overrides sorting",
         [](Clicks& f) {
             // As first sibling, the nested canvas would be drawn before the window and block
             // nothing. With override sorting on, its own order counts: 6 against the parent's 5
             // puts the panel in front of the button.
             f.canvas->GetComponent<Canvas>()->SetSortingOrder(5);
             auto early = GameObject::Create("Early", f.canvas->GetTransform());
             early->GetTransform()->SetAsFirstSibling();
             auto nested = early->AddComponent<Canvas>();
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(6);
             f.Blocker("Panel", early);
         },
         ClickRefusal::Blocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp before the body, so each pass first tears down the
        // existing screen and then builds a new one. The screen of the last row is left for the
        // framework's own TearDown, which keeps the calls paired.
        TearDown();
        SetUp();
        c.arrange(*this);
        auto result = Click(ok);
        EXPECT_EQ(result.refusal, c.expect) << result;
        // Checks the listener as well as the result, so a click that is reported as refused yet
        // still delivered fails here.
        EXPECT_EQ(clicks, c.expect == ClickRefusal::None ? 1 : 0);
    }
}

TEST_F(Clicks, ABlockedClickNamesTheBlocker) {
    Blocker("LoadingPanel", canvas);
    auto result = Click(ok);
    EXPECT_EQ(result.Describe(), "refused: Blocked (Canvas/LoadingPanel)");
    // A click by hierarchy path must give the same answer as a click by reference, including the
    // path of the blocker.
    EXPECT_EQ(Click("Canvas/Window/OK").Describe(), "refused: Blocked (Canvas/LoadingPanel)");
}

TEST_F(Clicks, ReachWidgetsThatAreNotButtons) {
    auto toggle = GameObject::Create("Sound", canvas->GetTransform())->AddComponent<Toggle>();
    EXPECT_TRUE(Click(toggle->GetGameObject()));
    EXPECT_TRUE(toggle->IsOn());

    auto party = GameObject::Create("Party", canvas->GetTransform())->AddComponent<Dropdown>();
    party->AddOptions(std::vector<std::string>{"1", "2", "3"});
    std::vector<int> picked;
    party->ValueChanged().AddListener([&](int v) { picked.push_back(v); });
    EXPECT_TRUE(SelectDropdown(party, 2));
    // Choosing the option that is already selected succeeds as an action but changes no value, so
    // picked holds a single 2.
    EXPECT_TRUE(SelectDropdown(party, 2));
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_FALSE(party->IsExpanded());

    auto name = GameObject::Create("Name", canvas->GetTransform())->AddComponent<InputField>();
    std::vector<std::string> ended;
    name->EditEnded().AddListener([&](const std::string& t) { ended.push_back(t); });
    EXPECT_TRUE(Type(name, "ab"));
    // The second call continues the same edit: the text grows from "ab" to "abc", the field keeps
    // its focus, and EditEnded has not been raised in between.
    EXPECT_TRUE(Type(name, "c"));
    EXPECT_TRUE(name->IsFocused());
    EXPECT_EQ(name->GetText(), "abc");
    EXPECT_TRUE(Click(ok));
    EXPECT_FALSE(name->IsFocused()) << "pressing elsewhere ends the edit";
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});

    name->SetInteractable(false);
    EXPECT_EQ(Type(name, "d").refusal, ClickRefusal::NotInteractable);
    EXPECT_EQ(name->GetText(), "abc");
}

TEST_F(Clicks, AListenerThatThrowsIsLoggedAndTheFrameGoesOn) {
    // Listeners run in the order they were added: the fixture's increment, this throw, then the
    // one adding 10. The first click therefore leaves 1 and not 11.
    ok->Clicked().AddListener([] { throw std::runtime_error("bad handler"); });
    ok->Clicked().AddListener([this] { clicks += 10; });
    EXPECT_TRUE(Click(ok));
    EXPECT_EQ(clicks, 1) << "the exception stops the invocation";
    EXPECT_TRUE(Log().Contains(log::Level::Error, "Unhandled exception in Button.OnPointerClick: bad handler"));
    // The exception must not unhook anything, so a second click again runs the first listener and
    // brings the count to 2.
    EXPECT_TRUE(Click(ok));
    EXPECT_EQ(clicks, 2);
}

}  // namespace

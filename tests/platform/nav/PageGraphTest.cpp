/*
 * Checks that a PageGraph shows one page at a time and switches by node name. The fixture
 * registers three pages under one parent and records each change as "from>to"; the tests then
 * compare the active name, the pages that are really active, and the recorded changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/PageGraph.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Pages : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto home = GameObject::Create("Home");
        graph = home->AddComponent<PageGraph>();
        for (const char* name : {"HomeFooterButton", "Organization", "Gacha"})
            graph->RegisterNode(name, GameObject::Create(std::string(name) + "Page", home->GetTransform()));
        // Added after the nodes are registered, so the list holds only the switches that a test
        // makes.
        graph->NodeChanged().Add(
            [this](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (auto& n : graph->NodeNames())
            if (graph->FindNode(n)->ActiveSelf()) shown.push_back(n);
        return shown;
    }
    Ref<PageGraph> graph;
    std::vector<std::string> changes;
};

TEST_F(Pages, ExactlyOneNodeIsShownAndSwitchesGoByName) {
    EXPECT_EQ(graph->ActiveNodeName(), "HomeFooterButton");
    EXPECT_EQ(Shown(), std::vector<std::string>{"HomeFooterButton"});

    EXPECT_TRUE(graph->GoToNode("Gacha"));
    // Going to the node already shown succeeds but raises no change, so three calls leave two
    // entries.
    EXPECT_TRUE(graph->GoToNode("Gacha"));
    EXPECT_TRUE(graph->GoToNode("Organization"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Organization"});
    EXPECT_EQ(graph->ActivePage()->Name(), "OrganizationPage");
    EXPECT_EQ(changes, (std::vector<std::string>{"HomeFooterButton>Gacha", "Gacha>Organization"}));
}

TEST_F(Pages, AnUnknownNodeChangesNothingAndWarns) {
    // The trailing space makes this an unknown name, as names must match exactly.
    EXPECT_FALSE(graph->GoToNode("Gacha "));
    EXPECT_EQ(graph->ActiveNodeName(), "HomeFooterButton");
    EXPECT_EQ(Shown(), std::vector<std::string>{"HomeFooterButton"});
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "\"Gacha \""));
}

}  // namespace

/*
 * Cross-checks the registered stories against the labels that the sample tables name. The labels
 * are collected from the JSON files into a set, so one named by several rows is looked up once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ScenarioContent.h"
#include "platform/novel/NovelEngine.h"
#include "tests/support/EngineFixture.h"

namespace {

// Every story label that the sample quests and areas name, besides the home start's prologue and the skip's.
std::set<std::string> NamedLabels() {
    std::set<std::string> labels{"Prologue1", "SkipScenario"};
    const std::pair<std::string, std::vector<std::string>> tables[] = {
        {"assets/master/MainQuestData.json", {"StartScenario", "EndScenario"}},
        {"assets/master/MainWorldData.json", {"StartScenarioProperty", "EndScenarioProperty"}},
    };
    for (const auto& [file, keys] : tables) {
        std::ifstream in(file);
        // A missing file fails here, since parsing an empty stream throws. Rows may lack a key or
        // hold an empty string, and both count as having no story.
        for (const auto& row : nlohmann::json::parse(in))
            for (const auto& key : keys)
                if (row.contains(key) && !row[key].get<std::string>().empty()) labels.insert(row[key]);
    }
    return labels;
}

class ScenarioContentTest : public plat::testing::EngineFixture {};

TEST_F(ScenarioContentTest, HoldsAStoryForEveryLabelTheSampleDataAndTheHomeStartName) {
    // Starting from an empty registry means that a label is found only if Register supplied it.
    plat::NovelEngine::ClearScenarios();
    ScenarioContent::Register();
    const auto labels = NamedLabels();
    // Guards against a hollow pass: if the keys no longer matched the tables, just the two fixed
    // labels would remain and the loop would prove little.
    EXPECT_GT(labels.size(), 8u);
    for (const auto& label : labels) {
        // "Area1Start" comes with the quests' own content.
        if (label == "Area1Start") continue;
        EXPECT_TRUE(plat::NovelEngine::HasScenario(label)) << label;
    }
    // The registry outlives the test body, so it is emptied again.
    plat::NovelEngine::ClearScenarios();
}

}  // namespace

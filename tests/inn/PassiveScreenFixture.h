#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "inn/PassiveContent.h"
#include "inn/PassiveUIManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/device/DateTimeOffset.h"
#include "shell/ShellContent.h"
#include "tests/support/shell/HomeSceneFixture.h"

// The home scene with the real passive page (no other feature), on the passive page, over a tree of four
// categories of five nodes: level l of node (c, id) costs l points and gives passive c·1000 + id·10 + l
// ("名前…", "条件…", "効果…"); the completion passives 0, 100, 200, 300 are "完成…". Ranks 1 to 20 cost
// 100·rank coins and add 2 points; a reset at rank r costs 500 coins or 50 stones and leaves 2·r points.
// The player: passive rank 1 with 0 points, 50 coins, 30 paid and 20 free stones, every node at 0.
class PassiveScreen : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        ShellContent::ClearPages();
        PassiveContent::Register();
        LoadPassiveTables();
        UserManager::SkillTree.clear();
        for (int c = 1; c <= 4; ++c)
            for (int id = 1; id <= 5; ++id)
                UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{c, id, 0}));
        UserManager::PropertyUp("TutorialPassive1", 200);
        // No day-change popup on the way to the page.
        UserManager::LastLogin = plat::DateTimeOffset::Now();
        OpenHome();
    }

    void TearDown() override {
        ClientSkillTreeData::Unload();
        ClientPassiveData::Unload();
        UserManager::SkillTree.clear();
        HomeScene::TearDown();
    }

    static int PassiveOf(int c, int id, int level) { return c * 1000 + id * 10 + level; }

    static void LoadPassiveTables() {
        std::string tree, passives, ranks;
        auto passive = [&](int id, const std::string& name, int cost) {
            passives += fmt::format(
                R"({}{{"PassiveID": {}, "Name": "{}{}", "Conditions": "条件{}", "EffectContent": "効果{}", "Cost": {}, )"
                R"("PopupText": "", "Category": 0, "Value1": 0, "Value2": 0, "Value3": 0, "Value4": 0, "Value5": 0, )"
                R"("Value6": 0, "Value7": 0, "Value8": 0, "Value9": 0, "Value10": 0, "Icon": ""}})",
                passives.empty() ? "" : ", ", id, name, id, id, id, cost);
        };
        for (int c = 1; c <= 4; ++c)
            for (int id = 1; id <= 5; ++id)
                for (int level = 1; level <= 4; ++level) {
                    tree += fmt::format(
                        R"({}{{"Category": {}, "Name": "ノード", "ID": {}, "Level": {}, "Cost": {}, "PassiveID": {}, )"
                        R"("Icon": "Passive_{}{}"}})",
                        tree.empty() ? "" : ", ", c, id, level, level, PassiveOf(c, id, level), c, id);
                    passive(PassiveOf(c, id, level), "名前", level);
                }
        for (int id : {0, 100, 200, 300}) passive(id, "完成", 0);
        for (int rank = 1; rank <= 20; ++rank)
            ranks += fmt::format(
                R"({}{{"Level": {}, "MoneyCost": {}, "Point": 2, "ResetCash": 50, "ResetMoney": 500, "TotalPoint": {}}})",
                ranks.empty() ? "" : ", ", rank, 100 * rank, 2 * rank);
        ClientSkillTreeData::LoadText("[" + tree + "]");
        ClientPassiveData::LoadText("[" + passives + "]");
        ClientPassiveLevelData::LoadText("[" + ranks + "]");
    }

    static void SetLevel(int c, int id, int level) {
        for (const auto& r : UserManager::SkillTree)
            if (r->Category == c && r->ID == id) r->Level = level;
    }
    static void CompleteCategory(int c) {
        for (int id = 1; id <= 5; ++id) SetLevel(c, id, 4);
    }

    // Goes to the passive page and lets it settle.
    void OpenPage() {
        Run(ui->Passive());
        Settle();
        screen = plat::FindObjectOfType<PassiveUIManager>();
        ASSERT_TRUE(screen);
    }
    // Long enough for any popup to open or close and any call to be answered.
    void Settle() { AdvanceGameMs(600); }

    // Presses a button as the player would and lets the screen settle.
    void Press(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
        Settle();
    }
    void Press(const plat::Ref<plat::GameObject>& root, const std::string& path) {
        ASSERT_TRUE(root);
        const auto found = root->GetTransform()->Find(path);
        ASSERT_TRUE(found) << path;
        Press(found->GetGameObject()->GetComponent<plat::Button>());
    }

    plat::Ref<PassiveTree> Node(int c, int id) const {
        const std::vector<plat::Ref<PassiveTree>>* all[] = {&screen->Category1, &screen->Category2, &screen->Category3,
                                                            &screen->Category4};
        return (*all[c - 1])[id - 1];
    }
    plat::Ref<PassiveTreeIcon> Icon(int c, int id, int level) const { return Node(c, id)->TreeIcons[level - 1]; }
    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string("(none)");
    }
    std::vector<std::string> Sprites(int c, int id) const {
        std::vector<std::string> names;
        for (int level = 1; level <= 4; ++level) names.push_back(SpriteOf(Icon(c, id, level)->icon));
        return names;
    }
    plat::Ref<PassiveTreeCompleteIcon> Mark(int c) const {
        const plat::Ref<PassiveTreeCompleteIcon> all[] = {screen->Complete1, screen->Complete2, screen->Complete3,
                                                          screen->Complete4};
        return all[c - 1];
    }

    // The popup of that type now open (alive), or empty.
    template <class T>
    static plat::Ref<T> Shown() {
        return plat::FindObjectOfType<T>();
    }
    static std::string TextOf(const plat::Ref<plat::Text>& text) { return text ? text->GetText() : "(none)"; }
    static bool IsRed(const plat::Ref<plat::Text>& text) { return text && text->GetColor() == plat::Color::Red(); }

    // The clips played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        const auto& records = plat::AudioLog::Records();
        for (; played_ < records.size(); ++played_)
            if (records[played_].Kind == plat::AudioAction::Play) clips.push_back(records[played_].Clip);
        return clips;
    }
    void ForgetPlayed() { Played(); }

    plat::Ref<PassiveUIManager> screen;

  private:
    std::size_t played_ = 0;
};

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "party/ItemManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/party/PartyScreen.h"

namespace {

// The item list fills slowly: every row's icon waits for its atlas.
class ItemListGone : public PartyScreen {
  protected:
    void BeforeOpen() override {
        plat::assets::Content::Instance().SetLatency(std::string(ConstData::ItemIconAtlas), 40);
    }
};

TEST_F(ItemListGone, StopsFillingOnceItsSceneIsGone) {
    ASSERT_GE(UserManager::Items.size(), 2u);
    auto items = ItemManager::Instance();
    ASSERT_TRUE(items);
    ASSERT_LT(items->dic.size(), UserManager::Items.size()) << "the rows are still filling";
    // A scene without the list, as the prologue battle is.
    plat::SceneManager::Register("Battle", [](plat::Scene) { plat::GameObject::Create("BattleManager"); });
    plat::SceneManager::LoadScene("Battle");
    Frame(200);
    EXPECT_FALSE(items);
    EXPECT_FALSE(Log().Contains(plat::log::Level::Error, "ItemManager"));
}

}  // namespace

/*
 * Builds the list of held item stacks and keeps its counts current. Start launches Init, which
 * loads the row template and passes each held stack to AddRow; a row enters itself in dic once it
 * is filled. Add, Use and Del then find rows through dic by ItemSN.
 */
#include "party/ItemManager.h"

#include <exception>
#include <string>
#include <utility>

#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "party/PartyWidgets.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

plat::Task<> ItemListData::Init(std::shared_ptr<ItemData> itemData) {
    data = ClientItemData::Instance()->Find(itemData->ItemID);
    if (!data) throw plat::ArgumentError("ItemListData: no item row for " + std::to_string(itemData->ItemID));
    // The row data is copied and a Ref to the component taken, so both stay usable in the
    // coroutine even if the component goes during a wait.
    const auto row = *data;
    plat::Ref<ItemListData> self(this);
    co_await party::SetSprite(Frame, ConstData::CommonIconAtlas, ConstData::ItemRarerityFrame(row.Rarerity));
    co_await party::SetSprite(Icon, ConstData::ItemIconAtlas, row.Thumbnail);
    if (!self) co_return;
    party::SetText(NameText, row.Name);
    party::SetText(CountText, std::to_string(itemData->Count));
    // Registering comes last, so only filled rows can be found. An entry with the same ItemSN is
    // replaced.
    if (auto manager = ItemManager::Instance()) manager->dic[itemData->ItemSN] = self;
}

plat::Template ItemListData::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto row = root->AddComponent<ItemListData>();
                row->Frame = Widget<plat::Image>(root, "Frame");
                row->Icon = Widget<plat::Image>(root, "Icon");
                row->NameText = Widget<plat::Text>(root, "NameText");
                row->CountText = Widget<plat::Text>(root, "CountText");
            }};
}

void ItemManager::Start() {
    plat::Ref<ItemManager> self(this);
    // The manager is a parameter and not a capture: a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda. Nobody awaits the task, so
    // exceptions are logged inside it.
    [](plat::Ref<ItemManager> manager) -> plat::Task<> {
        try {
            auto init = manager->Init();
            co_await init;
        } catch (const std::exception& e) {
            plat::log::Error(std::string("ItemManager.Init: ") + e.what());
        }
    }(self)
                                              .Forget();
}

void ItemManager::OnDestroy() {
    if (prefab)
        if (auto loader = AssetLoader::Instance()) loader->Release(prefab);
    prefab = nullptr;
    Dispose();
}

// The scene can go while the rows fill (home straight into the prologue battle): the filling stops there.
plat::Task<> ItemManager::Init() {
    if (prefab) co_return;
    const plat::Ref<ItemManager> self(this);
    auto loader = AssetLoader::Instance();
    auto load = loader->Load<plat::Template>(std::string(ItemListData::kTemplate));
    auto loaded = co_await load;
    if (!self) {
        // OnDestroy has already run without seeing this template, so it has to be released here.
        if (loader) loader->Release(loaded);
        co_return;
    }
    prefab = std::move(loaded);
    // Iterates over a copy, because the player's items can change while a row is being filled.
    const auto items = UserManager::Items;
    for (const auto& item : items) {
        auto add = AddRow(item);
        co_await add;
        if (!self) co_return;
    }
}

plat::Task<> ItemManager::Add(std::shared_ptr<ItemData> itemData) {
    if (const auto it = dic.find(itemData->ItemSN); it != dic.end()) {
        // Shows the stack's total and adds nothing up: a Count of 5 reads "5" whatever stood there
        // before.
        if (it->second) party::SetText(it->second->CountText, std::to_string(itemData->Count));
        co_return;
    }
    auto add = AddRow(std::move(itemData));
    co_await add;
}

plat::Task<> ItemManager::AddRow(std::shared_ptr<ItemData> itemData) {
    // A new row needs the template, so Init must have finished loading it.
    if (!prefab) throw plat::InvalidOperationError("ItemManager: the list is not built");
    auto row = plat::Instantiate(*prefab, Content)->GetComponent<ItemListData>();
    auto init = row->Init(std::move(itemData));
    co_await init;
}

void ItemManager::Use(const ItemData& itemData) {
    const auto it = dic.find(itemData.ItemSN);
    if (it != dic.end() && it->second) party::SetText(it->second->CountText, std::to_string(itemData.Count));
}

void ItemManager::Del(const ItemData& itemData) {
    const auto it = dic.find(itemData.ItemSN);
    if (it == dic.end()) return;
    if (it->second) plat::Destroy(it->second->GetGameObject());
    // The entry goes even if its row object is already gone, so a later Add with this ItemSN
    // creates a new row.
    dic.erase(it);
}

/*
 * Supplies the main quest's rules and storage for the shared result steps. Init records the answer
 * and the quest's state as it was, decides from them whether this is a first clear, and lets
 * RunSteps do the showing and storing. The boxes' layout and the weapon details are given through
 * overrides, while WriteDrop and WriteProgress put the answer into the player's data. The buttons
 * are armed only after the steps are done.
 */
#include "results/ResultPopup1.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AtlasManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "results/ResultSteps.h"

namespace {

constexpr int kWeapon = 21;

}  // namespace

// StoreItemDrop deals with the plain items and hands back the row of other drops. Coins, or no
// row, end here; only a weapon goes on to be stored and flagged.
void ResultPopup1::WriteDrop(const MainQuestEndRes& res, int stageID) {
    const auto data = StoreItemDrop(res);
    if (!data || data->ObjectType != kWeapon) return;
    // A weapon already held under this DropItemSN only has its WeaponID replaced, so no second
    // record with that number is added.
    if (auto held = UserManager::GetWeapon(res.DropItemSN)) {
        held->WeaponID = data->ItemID;
    } else {
        UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{res.DropItemSN, data->ItemID, 1, 0}));
    }
    // The weapon is already stored at this point, so a stage without a row costs only the flags.
    const auto row = ClientStageDropWeaponData::Instance()->Find(stageID);
    if (!row) {
        plat::log::Warning(fmt::format("Stage {} has no weapon-drop row; no weapon flag is set", stageID));
        return;
    }
    const int weapons[] = {row->Weapon1,  row->Weapon2,  row->Weapon3,  row->Weapon4,  row->Weapon5,
                           row->Weapon6,  row->Weapon7,  row->Weapon8,  row->Weapon9,  row->Weapon10,
                           row->Weapon11, row->Weapon12, row->Weapon13, row->Weapon14, row->Weapon15};
    const auto found = std::find(std::begin(weapons), std::end(weapons), data->ItemID);
    // Turns the position into a number from 1 to 15: a match on Weapon3 is index 2 and gives 3. A
    // weapon not in the row gives 0.
    const int no = found == std::end(weapons) ? 0 : static_cast<int>(found - std::begin(weapons)) + 1;
    // The number comes from this stage's row but is applied to each stage the group lookup
    // returns.
    for (const auto* group : ClientStageDropWeaponData::Instance()->FindList(row->GroupID))
        UserManager::MainQuestWeaponUp(group->StageID, no);
}

// Appends opened worlds and quests without looking for existing entries, so it is meant to run
// once per answer. The first-clear state is passed in, because the held record's own flag may
// change during the storing.
void ResultPopup1::WriteProgress(const MainQuestEndRes& res, bool firstClear,
                                 const std::shared_ptr<MainQuestData>& held) {
    if (res.IsWorldOpen && res.WorldData) UserManager::MainWorld.push_back(res.WorldData);
    if (res.IsQuestOpen && res.QuestData) UserManager::MainQuest.push_back(res.QuestData);
    // The pointer stays valid although the quest list may just have grown, because the record is
    // kept by a shared pointer. Without a record, null is passed.
    WriteRewards(res, firstClear, held ? &held->IsClear : nullptr);
    if (res.CurrentQuestData) UserManager::MainQuestUp(res.CurrentQuestData);
}

std::int32_t ResultPopup1::AddMoney() const {
    if (Res) return Res->AddMoney;
    // The older stage road's answer carries no added coins.
    plat::log::Warning("The result screen has no quest answer; the coin count-up adds 0");
    return 0;
}

plat::Task<> ResultPopup1::Init(std::shared_ptr<MainQuestEndRes> res, int stageID) {
    if (!res) {
        plat::log::Error("The result screen got no answer; nothing is shown or stored");
        co_return;
    }
    plat::Ref<ResultPopup1> self(this);
    // Keeps a time scale set earlier from carrying over into the presentation.
    plat::Time::SetTimeScale(1.0f);
    // Set before the steps run, since Boxes and AddMoney read it.
    Res = res;
    held_ = UserManager::MainQuestFind(stageID);
    Plan plan;
    plan.stageID = stageID;
    // Decided before anything is stored. A quest without a record does not count as a first clear.
    plan.firstClear = held_ && !held_->IsClear;
    // A copy, so the drop cycle sees the counts and flags as they were when the screen opened,
    // whatever is written to the record meanwhile.
    if (held_) plan.held = *held_;
    // The first clear of stage 1 offers no rematch, so OK moves to the horizontal centre.
    if (stageID == 1 && plan.firstClear) {
        if (Rematch) Rematch->GetGameObject()->SetActive(false);
        if (Ok) Ok->GetTransform()->SetLocalPosition({0.0f, -478.0f, 0.0f});
    }
    auto steps = RunSteps(res, plan);
    co_await steps;
    // The steps may outlast the screen; past this point its members are used again.
    if (!self) co_return;
    UserManager::HouseBuff = res->RemainHouseData;
    plat::log::Info(fmt::format("Rewards written: coins {} + {} (now {}), exp {} each, drop {} x{}", res->MoneyCount,
                                res->AddMoney, UserManager::Player ? UserManager::Player->Coin : 0, res->StageExp,
                                res->IsItemDrop ? res->DropItemID : 0, res->IsItemDrop ? res->DropItemCount : 0));
    // Comes last, so the buttons stay off while the steps are running.
    ArmButtons();
}

// The visible boxes are spread evenly around the centre. All three stand at -200, 0 and 200;
// first-clear and drop at -150 and 150; drop and rare at -150 and 150; the drop alone at 0. The x
// of a hidden box is ignored when it is placed.
DailyResultRules::Boxes ResultPopup1::Boxes(const Plan& plan) const {
    const bool first = plan.firstClear, rare = Res && Res->IsRareItem;
    return {{first, rare ? -200.0f : -150.0f},
            {true, first ? (rare ? 0.0f : 150.0f) : (rare ? -150.0f : 0.0f)},
            {rare, first ? 200.0f : 150.0f}};
}

// A dropped weapon's rows once its picture shows, and its stars on the box; any other drop hides the stars.
plat::Task<> ResultPopup1::ShowDropDetails(const ClientItemData::Data& data, bool onBox) {
    if (data.ObjectType != kWeapon) {
        if (!onBox) ResultSteps::SetActive(Star_Ga, false);
        co_return;
    }
    // Uses the weapon row found by the earlier call for the item image, so that call has to come
    // first.
    if (onBox) {
        co_await ShowStars(weaponData->Star);
        co_return;
    }
    weaponData = ClientWeaponData::Instance()->Find(data.ItemID);
    // Thrown before the ability lookup, which reads the weapon row.
    if (!weaponData) throw std::runtime_error(fmt::format("the dropped weapon {} has no weapon row", data.ItemID));
    abilityData = ClientAbilityData::Instance()->Find(weaponData->AbilityID);
}

// No stars hides the whole group. The range check limits the built sprite names to rare_star01
// through rare_star03.
plat::Task<> ResultPopup1::ShowStars(int star) {
    if (star == 0) {
        ResultSteps::SetActive(Star_Ga, false);
        co_return;
    }
    ResultSteps::SetActive(Star_Ga, true);
    if (star >= 1 && star <= 3)
        co_await AtlasManager::SetSprite(Star_Sp, "CommonIconAtlas", fmt::format("rare_star0{}", star));
}

plat::Template ResultPopup1::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                const auto child = [](const plat::Ref<plat::GameObject>& parent, std::string name) {
                    return plat::GameObject::Create(std::move(name), parent->GetTransform());
                };
                auto popup = root->AddComponent<ResultPopup1>();
                popup->ContentRoot = root;
                auto frame = ResultSteps::BuildFrame(root, *popup);
                const auto hidden = [&](std::string name) { return ResultSteps::Hidden(frame, std::move(name)); };
                // The order of the children matters: the steps take child 0 as the closed picture
                // and child 1 as the item.
                popup->FirstDropBox = hidden("FirstDropBox");
                child(popup->FirstDropBox, "Closed")->AddComponent<plat::Image>();
                child(popup->FirstDropBox, "Item")->AddComponent<plat::Image>();
                popup->DropBox = hidden("DropBox");
                // The drop box carries its picture itself, because it first shows the opening box
                // and later the dropped thing.
                popup->DropBox->AddComponent<plat::Image>();
                popup->Star_Ga = child(popup->DropBox, "Star_Ga");
                popup->Star_Ga->SetActive(false);
                popup->Star_Sp = child(popup->Star_Ga, "Star_Sp")->AddComponent<plat::Image>();
                popup->RareDropBox = hidden("RareDropBox");
                // One level deeper than the first-clear box: the inner box jumps while its parent
                // holds the place in the layout. It starts 40 above the point it lands on.
                auto rareBox = child(popup->RareDropBox, "Box");
                rareBox->GetTransform()->SetLocalPosition({0.0f, 40.0f, 0.0f});
                child(rareBox, "Closed")->AddComponent<plat::Image>();
                child(rareBox, "Item")->AddComponent<plat::Image>();
                popup->OverlayImage = hidden("OverlayImage")->AddComponent<plat::Image>();
                popup->TresureBoxImage = hidden("TresureBoxImage")->AddComponent<plat::Image>();
                popup->ItemImage = hidden("ItemImage")->AddComponent<plat::Image>();
                popup->ItemGetImage = hidden("ItemGetImage")->AddComponent<plat::Image>();
                popup->Ok = child(root, "Ok")->AddComponent<plat::Button>();
                popup->Rematch = child(root, "Rematch")->AddComponent<plat::Button>();
                popup->Ok->SetInteractable(false);
                popup->Rematch->SetInteractable(false);
            }};
}

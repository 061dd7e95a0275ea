#include "results/ResultPopup1.h"

#include <fmt/format.h>

#include <algorithm>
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
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "results/ResultSteps.h"

namespace {

constexpr int kWeapon = 21;
constexpr int kMoneyItem = 210001;

bool IsMoneyItem(int itemID) {
    return itemID >= kMoneyItem && itemID <= kMoneyItem + 2;
}

bool HeldWeaponFlag(const MainQuestData& held, int no) {
    const bool flags[] = {held.IsWeapon1, held.IsWeapon2, held.IsWeapon3};
    return no >= 1 && no <= 3 && flags[no - 1];
}

int HeldDrop(const MainQuestData& held, int no) {
    const int counts[] = {held.Drop1, held.Drop2, held.Drop3, held.Drop4, held.Drop5,
                          held.Drop6, held.Drop7, held.Drop8, held.Drop9, held.Drop10};
    return no >= 1 && no <= 10 ? counts[no - 1] : -1;
}

}  // namespace

std::vector<ClientStageDropItemData::Data> ResultPopup1::DropCycle(int stageID, const MainQuestData& held, int addMoney,
                                                                   int dropItemID) {
    std::vector<ClientStageDropItemData::Data> list;
    bool weapon = false;
    if (const auto rows = ClientStageDropItemData::Instance()->FindList(stageID)) {
        for (const auto* row : *rows) {
            if (row->No >= 1 && row->No <= 10 && row->DropLimit >= 1 && HeldDrop(held, row->No) == row->DropLimit)
                continue;
            if (!row->IsWeapon) {
                list.push_back(*row);
            } else if (!weapon && row->WeaponNo >= 1 && row->WeaponNo <= 3 && !HeldWeaponFlag(held, row->WeaponNo)) {
                list.push_back(*row);
                weapon = true;
            }
        }
    }
    ClientStageDropItemData::Data extra;
    extra.Count = 1;
    extra.ItemID = addMoney < 1 ? kMoneyItem : dropItemID;
    list.push_back(extra);
    return list;
}

void ResultPopup1::WriteUnits(const RecordList<UnitData>& units) {
    for (const auto& unit : units) {
        if (!unit) continue;
        for (auto& held : UserManager::Units)
            if (held && held->UnitSN == unit->UnitSN) held = unit;
    }
}

MasterRef<ClientItemData::Data> ResultPopup1::StoreItemDrop(const QuestResultFields& res) {
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    if (!data) {
        plat::log::Error(fmt::format("The dropped item {} has no item row; nothing is stored", res.DropItemID));
        return {};
    }
    switch (data->ObjectType) {
        case 1:
        case 3:
        case 11:
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.DropItemSN, res.DropItemID, res.DropItemCount, data->ObjectType}));
            return {};
        default:
            return data;
    }
}

void ResultPopup1::WriteDrop(const MainQuestEndRes& res, int stageID) {
    const auto data = StoreItemDrop(res);
    if (!data || data->ObjectType != kWeapon) return;
    if (auto held = UserManager::GetWeapon(res.DropItemSN)) {
        held->WeaponID = data->ItemID;
    } else {
        UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{res.DropItemSN, data->ItemID, 1, 0}));
    }
    const auto row = ClientStageDropWeaponData::Instance()->Find(stageID);
    if (!row) {
        plat::log::Warning(fmt::format("Stage {} has no weapon-drop row; no weapon flag is set", stageID));
        return;
    }
    const int weapons[] = {row->Weapon1,  row->Weapon2,  row->Weapon3,  row->Weapon4,  row->Weapon5,
                           row->Weapon6,  row->Weapon7,  row->Weapon8,  row->Weapon9,  row->Weapon10,
                           row->Weapon11, row->Weapon12, row->Weapon13, row->Weapon14, row->Weapon15};
    const auto found = std::find(std::begin(weapons), std::end(weapons), data->ItemID);
    const int no = found == std::end(weapons) ? 0 : static_cast<int>(found - std::begin(weapons)) + 1;
    for (const auto* group : ClientStageDropWeaponData::Instance()->FindList(row->GroupID))
        UserManager::MainQuestWeaponUp(group->StageID, no);
}

void ResultPopup1::WriteProgress(const MainQuestEndRes& res, bool firstClear,
                                 const std::shared_ptr<MainQuestData>& held) {
    if (res.IsWorldOpen && res.WorldData) UserManager::MainWorld.push_back(res.WorldData);
    if (res.IsQuestOpen && res.QuestData) UserManager::MainQuest.push_back(res.QuestData);
    if (firstClear) {
        if (res.FirstItemSN >= 1 && res.FirstItemID >= 1 && res.FirstItemCount >= 1) {
            const auto item = ClientItemData::Instance()->Find(res.FirstItemID);
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.FirstItemSN, res.FirstItemID, res.FirstItemCount, item ? item->ObjectType : 0}));
        }
        if (held) held->IsClear = true;
    }
    if (res.IsRareItem && res.RareItemList && !res.RareItemList->empty() && res.RareItemList->front())
        UserManager::ItemUp(res.RareItemList->front());
    if (UserManager::Player) UserManager::Player->Coin += res.MoneyCount + res.AddMoney;
    if (res.CurrentQuestData) UserManager::MainQuestUp(res.CurrentQuestData);
}

void ResultPopup1::WriteRank(const SortieResultFields& res) {
    if (!UserManager::Player) return;
    if (res.IsPlayerLevelUp) {
        UserManager::Player->Level = res.PlayerLevel;
        UserManager::Player->Exp = res.PlayerExp;
    } else if (res.PlayerExp >= 1) {
        UserManager::Player->Exp = res.PlayerExp;
    }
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
    plat::Time::SetTimeScale(1.0f);
    Res = res;
    const auto held = UserManager::MainQuestFind(stageID);
    const bool firstClear = held && !held->IsClear;
    // A presentation that fails still stores every reward, in order; only the showing stops.
    const auto present = [this, stageID, firstClear] { return Present(stageID, firstClear); };
    bool showing = co_await ResultSteps::Presented(true, "the rewards", present);
    if (!self) co_return;
    WriteUnits(res->Units);
    plat::log::Info(fmt::format("ItemDrop : {}", ResultSteps::Word(res->IsItemDrop)));
    if (res->IsItemDrop) {
        if (!held) {
            plat::log::Error(fmt::format("Stage {} has no progress record; the drop is stored unshown", stageID));
            showing = false;
        }
        const auto cycle = [this, stageID, &held] { return PresentDropCycle(stageID, *held); };
        showing = co_await ResultSteps::Presented(showing, "the drop", cycle);
        if (!self) co_return;
        WriteDrop(*res, stageID);
        const auto got = [this] { return PresentDropGot(); };
        showing = co_await ResultSteps::Presented(showing, "the dropped item", got);
        if (!self) co_return;
        if (IsMoneyItem(res->DropItemID)) AddMoneyUp();
    }
    // Nothing else ends the drop wait without a drop.
    IsDropEff = true;
    if (res->IsRareItem) {
        const auto rare = [this] { return PresentRareBox(); };
        showing = co_await ResultSteps::Presented(showing, "the rare item", rare);
        if (!self) co_return;
    }
    WriteProgress(*res, firstClear, held);
    co_await WaitDrop();
    if (!self) co_return;
    if (res->IsPlayerLevelUp && UserManager::Player) {
        const auto rank = [this, level = res->PlayerLevel] {
            return ResultSteps::OpenRankUp(GetTransform(), UserManager::Player->Level, level);
        };
        co_await ResultSteps::Presented(true, "the rank-up", rank);
        if (!self) co_return;
    }
    WriteRank(*res);
    UserManager::HouseBuff = res->RemainHouseData;
    plat::log::Info(fmt::format("Rewards written: coins {} + {} (now {}), exp {} each, drop {} x{}", res->MoneyCount,
                                res->AddMoney, UserManager::Player ? UserManager::Player->Coin : 0, res->StageExp,
                                res->IsItemDrop ? res->DropItemID : 0, res->IsItemDrop ? res->DropItemCount : 0));
    ArmButtons();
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
                popup->FirstDropBox = hidden("FirstDropBox");
                child(popup->FirstDropBox, "Closed")->AddComponent<plat::Image>();
                child(popup->FirstDropBox, "Item")->AddComponent<plat::Image>();
                popup->DropBox = hidden("DropBox");
                popup->DropBox->AddComponent<plat::Image>();
                popup->Star_Ga = child(popup->DropBox, "Star_Ga");
                popup->Star_Ga->SetActive(false);
                popup->Star_Sp = child(popup->Star_Ga, "Star_Sp")->AddComponent<plat::Image>();
                popup->RareDropBox = hidden("RareDropBox");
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

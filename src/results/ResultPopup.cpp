/*
 * Fills a small result screen from the stage answer and then writes that answer into the player's
 * data. Init first shows mission names, unit pictures and the gauges as they stood before the
 * battle, then stores missions, coins and units, and arms the buttons last. The gauges read the
 * held units, so showing has to come before storing. A fault while showing is logged and does not
 * keep the answer from being stored.
 */
#include "results/ResultPopup.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientMissionData.h"
#include "data/master/ClientStageData.h"
#include "data/master/ClientUnitData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "results/ResultPopup1.h"
#include "results/ResultSteps.h"

namespace {

// A missing table or row gives an empty name and a warning, so the other missions can still be
// shown.
std::string MissionName(int missionID) {
    const auto table = ClientMissionData::Instance();
    const auto row = table ? table->Find(missionID) : nullptr;
    if (!row) plat::log::Warning(fmt::format("The stage mission {} has no mission row", missionID));
    return row ? row->Name : std::string();
}

}  // namespace

plat::Task<> ResultPopup::Init(std::shared_ptr<MainStageEndRes> res, int stageID) {
    if (!res) {
        plat::log::Error("The stage result got no answer; nothing is shown or stored");
        co_return;
    }
    // Taken before the first wait and tested afterwards, since the screen can be gone by the time
    // a sprite is set.
    plat::Ref<ResultPopup> self(this);
    // Covers the showing only. Whatever throws in here skips the rest of the pictures and gauges,
    // and control continues with the storing below.
    try {
        if (const auto stage = ClientStageData::Instance()->Find(stageID)) {
            const int missions[] = {stage->MissionID1, stage->MissionID2, stage->MissionID3};
            for (int i = 0; i < 3; ++i)
                if (MissionText[i]) MissionText[i]->SetText(MissionName(missions[i]));
        } else {
            plat::log::Warning(fmt::format("Stage {} has no stage row; its missions are not shown", stageID));
        }
        // Slots follow the order of the answer, not the unit's element as on the larger result
        // screen. The limit of 3 matches the arrays' size, so further units are not shown.
        for (std::size_t i = 0; i < res->Units.size() && i < 3; ++i) {
            const auto& unit = res->Units[i];
            if (!unit) continue;
            const auto row = ClientUnitData::Instance()->Find(unit->UnitID);
            if (!row) throw std::runtime_error(fmt::format("unit {} has no unit row", unit->UnitID));
            co_await AtlasManager::SetSprite(UnitImage[i], "UnitIconAtlas", row->Thumbnail);
            if (!self) co_return;
        }
        // The held state before the battle.
        for (std::size_t i = 0; i < res->Units.size() && i < 3; ++i) {
            const auto& unit = res->Units[i];
            std::shared_ptr<UnitData> held;
            // Units are matched by UnitSN, not UnitID, so two units of the same kind are told
            // apart.
            for (const auto& h : UserManager::Units)
                if (unit && h && h->UnitSN == unit->UnitSN) held = h;
            // A null unit in the answer also ends up here, and its slot keeps the template's
            // gauge.
            if (!held) {
                plat::log::Warning(fmt::format("The unit of slot {} is not held; its gauge stays", i + 1));
                continue;
            }
            if (const auto e = ClientExpData::Instance()->FindLevelToExp(held->Level))
                ResultSteps::SetRange(UnitExpSlider[i], static_cast<float>(e->Exp), static_cast<float>(e->NextExp),
                                      static_cast<float>(held->Exp));
            if (UnitLevelText[i]) UnitLevelText[i]->SetText(std::to_string(held->Level));
        }
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The stage result presentation failed: {}", e.what()));
    }
    // Tested again because an exception from the wait above bypasses the check in the loop.
    if (!self) co_return;
    if (const auto it = UserManager::MainStage.find(stageID); it != UserManager::MainStage.end() && it->second) {
        // The flags replace the held ones outright; they are not merged with earlier clears.
        it->second->Mission1 = res->IsMissionClear1;
        it->second->Mission2 = res->IsMissionClear2;
        it->second->Mission3 = res->IsMissionClear3;
    } else {
        plat::log::Error(fmt::format("Stage {} has no stage record; its missions are not stored", stageID));
    }
    // This screen takes the answer's coins as the player's total.
    if (UserManager::Player) UserManager::Player->Coin = res->MoneyCount;
    ResultPopup1::WriteUnits(res->Units);
    if (Ok) {
        // Old listeners go first, so a second Init does not make one click call OK twice.
        Ok->Clicked().RemoveAllListeners();
        Ok->Clicked().AddListener([this] { OK(); });
        Ok->SetInteractable(true);
    }
    if (Rematch) Rematch->SetInteractable(true);
}

void ResultPopup::OK() {
    plat::SceneManager::LoadScene("Home");
}

// Builds the object tree in code. The numbered names count from 1 while the arrays count from 0,
// so Unit1 fills index 0.
plat::Template ResultPopup::Prefab() {
    return {"ResultPopup", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<ResultPopup>();
                const auto child = [](const plat::Ref<plat::GameObject>& parent, std::string name) {
                    return plat::GameObject::Create(std::move(name), parent->GetTransform());
                };
                for (int i = 0; i < 3; ++i) {
                    popup->MissionText[i] =
                        child(root, fmt::format("MissionText{}", i + 1))->AddComponent<plat::Text>();
                    auto unit = child(root, fmt::format("Unit{}", i + 1));
                    popup->UnitImage[i] = child(unit, "Image")->AddComponent<plat::Image>();
                    popup->UnitLevelText[i] = child(unit, "Level")->AddComponent<plat::Text>();
                    popup->UnitExpSlider[i] = child(unit, "ExpSlider")->AddComponent<plat::Slider>();
                }
                popup->Ok = child(root, "Ok")->AddComponent<plat::Button>();
                popup->Rematch = child(root, "Rematch")->AddComponent<plat::Button>();
                // The buttons start disabled and are enabled at the end of Init, so they cannot be
                // pressed before the results are stored.
                popup->Ok->SetInteractable(false);
                popup->Rematch->SetInteractable(false);
            }};
}

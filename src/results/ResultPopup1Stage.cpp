/*
 * Plays the result of an older-road stage and puts its rewards into the player state. Init awaits
 * PresentStage, then calls WriteStage, starts the roulette if something dropped, and arms the
 * buttons. That order matters because PresentStage animates from the units in UserManager::Units,
 * which must still hold their values from before the battle. The roulette's candidates come from
 * the stage record in UserManager::MainStage, the same record whose missions WriteStage sets. A
 * std::exception from the presentation is logged and does not stop the later steps.
 */
#include <fmt/format.h>

#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/master/ClientExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "results/ResultPopup1.h"
#include "results/ResultSteps.h"
#include "shell/Neighbour.h"

namespace {

constexpr float kStep = 0.3f;

// One place on the screen. A slot that got no unit keeps its empty row, and both display loops
// skip it by that.
struct StageSlot {
    MasterRef<ClientUnitData::Data> row;
    std::shared_ptr<UnitData> before;  // the held unit, as it was before the battle
    std::shared_ptr<UnitData> after;   // the answer's unit
};

// The caller must pass 1 to 3, since no - 1 indexes the array unchecked: 3 reads IsWeapon3.
// Without a stage record no weapon counts as won.
bool WeaponWon(const MainStageData* held, int no) {
    if (!held) return false;
    const bool flags[] = {held->IsWeapon1, held->IsWeapon2, held->IsWeapon3};
    return flags[no - 1];
}

}  // namespace

// Keeps the table's row order. With the rows item, weapon 1, weapon 2, weapon 3 and weapon 1
// already won, the list is item, weapon 2. A stage without rows gives an empty list.
std::vector<ClientStageDropItemData::Data> ResultPopup1::RouletteCandidates(int stageID, const MainStageData* held) {
    std::vector<ClientStageDropItemData::Data> list;
    bool weapon = false;
    if (const auto rows = ClientStageDropItemData::Instance()->FindList(stageID)) {
        for (const auto* row : *rows) {
            if (!row->IsWeapon) {
                list.push_back(*row);
            } else if (!weapon && row->WeaponNo >= 1 && row->WeaponNo <= 3 && !WeaponWon(held, row->WeaponNo)) {
                list.push_back(*row);
                weapon = true;
            }
        }
    }
    return list;
}

// The missions are overwritten but the coins are added, so this must run once per result. A
// missing stage record skips the missions and still stores coins and units.
void ResultPopup1::WriteStage(const MainStageEndRes& res, int stageID) {
    if (const auto it = UserManager::MainStage.find(stageID); it != UserManager::MainStage.end() && it->second) {
        it->second->Mission1 = res.IsMissionClear1;
        it->second->Mission2 = res.IsMissionClear2;
        it->second->Mission3 = res.IsMissionClear3;
    } else {
        plat::log::Error(fmt::format("Stage {} has no stage record; its missions are not stored", stageID));
    }
    // The coins of the battle, once (the screen shows them once).
    if (UserManager::Player) UserManager::Player->Coin += res.MoneyCount;
    WriteUnits(res.Units);
}

plat::Task<> ResultPopup1::Init(std::shared_ptr<MainStageEndRes> res, int stageID) {
    if (!res) {
        plat::log::Error("The stage result screen got no answer; nothing is shown or stored");
        co_return;
    }
    plat::Ref<ResultPopup1> self(this);
    // As on the quest road, a presentation that fails still stores the rewards and lets the player leave.
    try {
        co_await PresentStage(*res);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The stage result presentation failed: {}", e.what()));
    }
    if (!self) co_return;
    WriteStage(*res, stageID);
    // WriteStage sets the missions of the record but not its weapon flags, so the candidates are
    // chosen by what was won before this drop.
    if (res->IsItemDrop) StartRoulette(*res, stageID);
    ArmButtons();
}

plat::Task<> ResultPopup1::PresentStage(const MainStageEndRes& res) {
    plat::Ref<ResultPopup1> self(this);
    if (CoinText) CoinText->SetText(std::to_string(res.MoneyCount));
    std::array<StageSlot, 3> slots;
    for (const auto& unit : res.Units) {
        if (!unit) continue;
        auto row = ClientUnitData::Instance()->Find(unit->UnitID);
        // Init catches this, so a missing row ends the animation but not the storing of rewards.
        if (!row) throw std::runtime_error(fmt::format("unit {} has no unit row", unit->UnitID));
        // Element 1 takes slot 0, element 2 slot 1 and any other value slot 2. A second unit for
        // the same slot replaces the first.
        auto& slot = slots[row->Element == 1 ? 0 : row->Element == 2 ? 1 : 2];
        slot = {row, nullptr, unit};
        for (const auto& held : UserManager::Units)
            if (held && held->UnitSN == unit->UnitSN) slot.before = std::make_shared<UnitData>(*held);
        if (!slot.before) {
            plat::log::Warning(fmt::format("The unit {} is not held; it shows no gain", unit->UnitSN));
            // With the same unit on both sides, both gains below come out as 0.
            slot.before = unit;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const auto& row = slots[i].row;
        if (!row) continue;
        auto& ui = Slots[i];
        co_await AtlasManager::SetSprite(ui.Frame, "CommonIconAtlas",
                                         std::string(ConstData::UnitRarerityFrame(row->Rarerity)));
        co_await AtlasManager::SetSprite(ui.Image, "UnitIconAtlas", row->Thumbnail);
        co_await AtlasManager::SetSprite(ui.AttributeFrame, "CommonIconAtlas",
                                         std::string(ConstData::AttributeRarerityFrame(row->Rarerity)));
        co_await AtlasManager::SetSprite(ui.Attribute, "CommonIconAtlas",
                                         std::string(ConstData::AttributeRarerityIcon(row->Element)));
        if (!self) co_return;
    }

    std::vector<plat::Sequence> bars;
    for (int k = 0; k < 3; ++k) {
        const auto& [row, u, a] = slots[k];
        if (!row) continue;
        auto& ui = Slots[k];
        if (const auto start = ClientExpData::Instance()->FindLevelToExp(u->Level))
            ResultSteps::SetRange(ui.Slider, static_cast<float>(start->Exp), static_cast<float>(start->NextExp),
                                  static_cast<float>(u->Exp));
        // Exp is a running total across levels, so the difference is the whole gain. From level 1
        // with 80 to level 3 with 250, r is 170 and g is 2.
        const int r = a->Exp - u->Exp;
        const int g = a->Level - u->Level;
        if (ui.Level) ui.Level->SetText(std::to_string(u->Level));
        if (ui.Exp) ui.Exp->SetText(std::to_string(r));
        if (g < 0) continue;
        auto bar = plat::Tweens::NewSequence();
        if (g == 0) {
            bar.Append(ResultSteps::SlideTo(ui.Slider, static_cast<float>(a->Exp), kStep));
            bar.Join(ResultSteps::CountText(ui.Exp, r, 0, kStep));
            bars.push_back(bar);
            continue;
        }
        bool any = false;
        // Runs one step more than the levels gained. With level ranges 0-100, 100-200 and 200-300
        // and the gain above, the slides end at 100, 200 and 250.
        for (int i = 0; i <= g; ++i) {
            const auto e = ClientExpData::Instance()->FindLevelToExp(u->Level + i);
            if (!e) {
                plat::log::Warning(fmt::format("No exp row for level {}; its step is skipped", u->Level + i));
                continue;
            }
            auto step = ResultSteps::SlideTo(ui.Slider, static_cast<float>(i < g ? e->NextExp : a->Exp), kStep);
            // The range is set when the step starts. Set while building, the ranges would
            // overwrite each other before the first slide ran.
            step.OnStart([slider = ui.Slider, min = e->Exp, max = e->NextExp] {
                ResultSteps::SetRange(slider, static_cast<float>(min), static_cast<float>(max),
                                      static_cast<float>(min));
            });
            // The last step ends inside the new level, so it raises no number.
            if (i < g)
                step.OnComplete([level = ui.Level, rises = e->Level + 1] {
                    if (level) level->SetText(std::to_string(rises));
                });
            bar.Append(step);
            any = true;
            if (i == 0) {
                auto count = ResultSteps::CountText(ui.Exp, r, 0, static_cast<float>(g) * kStep);
                if (k == 1) {
                    bar.Append(count);
                } else {
                    bar.Join(count);
                }
            } else if (i < g) {
                bar.Join(ResultSteps::CountText(ui.Exp, r, e->NextExp - u->Exp, kStep));
            } else {
                bar.Join(ResultSteps::CountText(ui.Exp, r, 0, kStep));
            }
        }
        if (any) bars.push_back(bar);
    }
    if (bars.empty()) co_return;
    auto all = plat::Tweens::NewSequence();
    // The first bar opens the group and the others join it, so they run side by side and the wait
    // lasts as long as the longest.
    all.Append(bars[0]);
    for (std::size_t i = 1; i < bars.size(); ++i) all.Join(bars[i]);
    all.SetLink(GetGameObject());
    co_await all;
}

// Places the overlay and hands the candidates and the won item to the roulette on its third child.
// A missing overlay or roulette returns early, and Init still arms the buttons.
void ResultPopup1::StartRoulette(const MainStageEndRes& res, int stageID) {
    const auto it = UserManager::MainStage.find(stageID);
    const MainStageData* held = it != UserManager::MainStage.end() ? it->second.get() : nullptr;
    auto candidates = RouletteCandidates(stageID, held);
    const auto overlay = plat::assets::Resources::Load<plat::Template>(IStageRoulette::kOverlay);
    if (!overlay) {
        plat::log::Error(
            fmt::format("The roulette \"{}\" is missing; the drop is not shown", IStageRoulette::kOverlay));
        return;
    }
    const auto canvas = plat::GameObject::Find("BreltBattleCanvas");
    auto placed = plat::Instantiate(*overlay, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
    if (placed->GetTransform()->ChildCount() < 3) {
        Neighbour<IStageRoulette>::LogMissing();
        return;
    }
    auto roulette = Neighbour<IStageRoulette>::On(placed->GetTransform()->GetChild(2)->GetGameObject());
    if (!roulette) return;
    // Not awaited, so Init arms the buttons without waiting for the roulette, which gets this
    // popup as its owner.
    roulette->SetRoulette(std::move(candidates), res.DropItemID, res.DropItemCount, this).Forget();
}

#include "results/ResultPopup1.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "shell/PlayerRankUp.h"

namespace {

constexpr int SE_RARE_MARK = 97;
constexpr int SE_EXP_BARS = 81;
constexpr int SE_COIN_BOX = 70;
constexpr int SE_COIN_COUNT = 98;
constexpr int kCoinUp = 2;
constexpr int kWeapon = 21;
constexpr int kMoneyItem = 210001;
constexpr float kBoxY = -220.0f;

const char* Word(bool flag) {
    return flag ? "True" : "False";
}

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

plat::Task<> Show(plat::Ref<plat::Image> image, std::string atlas, std::string sprite) {
    auto got = co_await AtlasManager::Get(std::move(atlas), std::move(sprite));
    if (image) image->SetSprite(got);
}

// A text counting from one whole number to another over a time.
plat::Tween CountText(plat::Ref<plat::Text> text, int from, int to, float seconds) {
    auto value = std::make_shared<int>(from);
    if (text) text->SetText(std::to_string(from));
    return plat::Tweens::ToInt([value] { return *value; },
                               [text, value](int v) {
                                   *value = v;
                                   if (text) text->SetText(std::to_string(v));
                               },
                               to, seconds);
}

void Place(const plat::Ref<plat::GameObject>& box, bool shown, float x) {
    if (!box) return;
    box->SetActive(shown);
    if (shown) box->GetTransform()->SetLocalPosition({x, kBoxY, 0.0f});
}

std::string Rate(float rate) {
    return fmt::format("{}", rate);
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

void ResultPopup1::WriteUnits(const MainQuestEndRes& res) {
    for (const auto& unit : res.Units) {
        if (!unit) continue;
        for (auto& held : UserManager::Units)
            if (held && held->UnitSN == unit->UnitSN) held = unit;
    }
}

void ResultPopup1::WriteDrop(const MainQuestEndRes& res, int stageID) {
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    if (!data) {
        plat::log::Error(fmt::format("The dropped item {} has no item row; nothing is stored", res.DropItemID));
        return;
    }
    switch (data->ObjectType) {
        case 1:
        case 3:
        case 11:
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.DropItemSN, res.DropItemID, res.DropItemCount, data->ObjectType}));
            return;
        case kWeapon:
            break;
        default:
            return;
    }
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

void ResultPopup1::WriteRank(const MainQuestEndRes& res) {
    if (!UserManager::Player) return;
    if (res.IsPlayerLevelUp) {
        UserManager::Player->Level = res.PlayerLevel;
        UserManager::Player->Exp = res.PlayerExp;
    } else if (res.PlayerExp >= 1) {
        UserManager::Player->Exp = res.PlayerExp;
    }
}

plat::Task<> ResultPopup1::Init(std::shared_ptr<MainStageEndRes> res, int stageID) {
    (void)res;
    plat::log::Error(fmt::format("The older stage result of stage {} is not shown on this screen", stageID));
    ArmButtons();
    co_return;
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
    bool showing = true;
    try {
        co_await Present(stageID, firstClear);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The result presentation failed: {}", e.what()));
        showing = false;
    }
    if (!self) co_return;
    WriteUnits(*res);
    plat::log::Info(fmt::format("ItemDrop : {}", Word(res->IsItemDrop)));
    if (res->IsItemDrop) {
        if (showing && held) {
            try {
                co_await PresentDrop(stageID, *held);
            } catch (const std::exception& e) {
                plat::log::Error(fmt::format("The drop presentation failed: {}", e.what()));
                showing = false;
            }
            if (!self) co_return;
        }
        WriteDrop(*res, stageID);
        if (res->DropItemID >= kMoneyItem && res->DropItemID <= kMoneyItem + 2) AddMoneyUp();
    }
    // Nothing else ends the drop wait without a drop.
    IsDropEff = true;
    WriteProgress(*res, firstClear, held);
    co_await WaitDrop();
    if (!self) co_return;
    if (res->IsPlayerLevelUp && showing && UserManager::Player) {
        auto popup = plat::Instantiate(PlayerRankUp::Prefab(), GetTransform());
        if (auto rank = popup->GetComponent<PlayerRankUp>())
            rank->Init(UserManager::Player->Level, res->PlayerLevel).Forget();
    }
    WriteRank(*res);
    UserManager::HouseBuff = res->RemainHouseData;
    plat::log::Info(fmt::format("Rewards written: coins {} + {} (now {}), exp {} each, drop {} x{}", res->MoneyCount,
                                res->AddMoney, UserManager::Player ? UserManager::Player->Coin : 0, res->StageExp,
                                res->IsItemDrop ? res->DropItemID : 0, res->IsItemDrop ? res->DropItemCount : 0));
    ArmButtons();
}

plat::Task<> ResultPopup1::Present(int stageID, bool firstClear) {
    plat::Ref<ResultPopup1> self(this);
    const auto& res = *Res;
    if (stageID == 1 && firstClear) {
        if (Rematch) Rematch->GetGameObject()->SetActive(false);
        if (Ok) Ok->GetTransform()->SetLocalPosition({0.0f, -478.0f, 0.0f});
    }
    // Slots by element: 1, 2, anything else in 3.
    std::array<std::shared_ptr<UnitData>, 3> before, after;
    std::array<MasterRef<ClientUnitData::Data>, 3> rows;
    for (const auto& unit : res.Units) {
        if (!unit) continue;
        auto row = ClientUnitData::Instance()->Find(unit->UnitID);
        if (!row) throw std::runtime_error(fmt::format("unit {} has no unit row", unit->UnitID));
        const int slot = row->Element == 1 ? 0 : row->Element == 2 ? 1 : 2;
        rows[slot] = row;
        after[slot] = unit;
        for (const auto& h : UserManager::Units)
            if (h && h->UnitSN == unit->UnitSN) before[slot] = std::make_shared<UnitData>(*h);
        if (!before[slot]) before[slot] = unit;
    }
    for (int i = 0; i < 3; ++i) {
        if (!rows[i]) continue;  // two units of one element leave a slot empty
        auto& slot = Slots[i];
        co_await Show(slot.Frame, "CommonIconAtlas", std::string(ConstData::UnitRarerityFrame(rows[i]->Rarerity)));
        co_await Show(slot.Image, "UnitIconAtlas", rows[i]->Thumbnail);
        co_await Show(slot.AttributeFrame, "CommonIconAtlas",
                      std::string(ConstData::AttributeRarerityFrame(rows[i]->Rarerity)));
        co_await Show(slot.Attribute, "CommonIconAtlas",
                      std::string(ConstData::AttributeRarerityIcon(rows[i]->Element)));
        if (!self) co_return;
        if (const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level); e && slot.Slider) {
            slot.Slider->SetMinValue(static_cast<float>(e->Exp));
            slot.Slider->SetMaxValue(static_cast<float>(e->NextExp));
            slot.Slider->SetValue(static_cast<float>(before[i]->Exp));
        }
        if (slot.Level) slot.Level->SetText(std::to_string(before[i]->Level));
        if (slot.Exp) slot.Exp->SetText(std::to_string(res.StageExp));
    }
    UpIcon1 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up01");
    UpIcon2 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up02");
    UpIcon3 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up03");

    const bool rare = res.IsRareItem;
    Place(FirstDropBox, firstClear, rare ? -200.0f : -150.0f);
    Place(DropBox, true, firstClear ? (rare ? 0.0f : 150.0f) : (rare ? -150.0f : 0.0f));
    Place(RareDropBox, rare, firstClear ? 200.0f : 150.0f);
    plat::log::Info(fmt::format("IsRareExpUp : {}", Word(res.IsRareExpUp)));

    if (res.IsRareExpUp) {
        if (RareExpText) RareExpText->SetText(fmt::format("獲得経験値 {} 倍", Rate(res.RareExpUpRate)));
        for (const auto& icon : {Unit1UpIcon, Unit2UpIcon, Unit3UpIcon})
            if (icon) icon->GetGameObject()->SetActive(true);
        ExpGuageAnim().Forget();
        if (RareExpMark) RareExpMark->SetActive(true);
        PlaySE(SE_RARE_MARK);
        if (RareExpMark) co_await plat::Tweens::Scale(RareExpMark->GetTransform(), 0.8f, 0.5f);
        if (RareExpFrame) {
            RareExpFrame->SetActive(true);
            co_await plat::Tweens::Scale(RareExpFrame->GetTransform(), 0.8f, 0.35f);
        }
        if (!self) co_return;
        if (RareExpText) RareExpText->GetGameObject()->SetActive(true);
        plat::Tween last;
        for (const auto& slot : Slots) last = CountText(slot.Exp, res.StageExp, res.StageExp + res.AddRareExp, 1.0f);
        co_await last;
        if (!self) co_return;
    }

    // Experience bars: one 0.3 s segment per level crossed, and one into the new level; side by side.
    PlaySE(SE_EXP_BARS);
    int segments = 0;
    for (int i = 0; i < 3; ++i)
        if (after[i] && before[i]) segments = std::max(segments, after[i]->Level - before[i]->Level + 1);
    for (int seg = 0; seg < segments; ++seg) {
        plat::Tween last;
        for (int i = 0; i < 3; ++i) {
            if (!after[i] || !before[i]) continue;
            const int loops = after[i]->Level - before[i]->Level;
            if (seg > loops) continue;
            auto& slot = Slots[i];
            if (!slot.Slider) continue;
            float to = static_cast<float>(after[i]->Exp);
            int risesTo = 0;
            if (loops > 0) {
                const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level + seg);
                if (!e || e->NextExp <= e->Exp) {
                    plat::log::Warning(
                        fmt::format("No exp row for level {}; its bar is skipped", before[i]->Level + seg));
                    continue;
                }
                slot.Slider->SetMinValue(static_cast<float>(e->Exp));
                slot.Slider->SetMaxValue(static_cast<float>(e->NextExp));
                slot.Slider->SetValue(static_cast<float>(e->Exp));
                if (seg < loops) {
                    to = static_cast<float>(e->NextExp);
                    risesTo = e->Level + 1;
                }
            }
            auto slider = slot.Slider;
            auto text = slot.Level;
            auto tween = plat::Tweens::To([slider] { return slider ? slider->Value() : 0.0f; },
                                          [slider](float v) {
                                              if (slider) slider->SetValue(v);
                                          },
                                          to, 0.3f);
            if (risesTo > 0)
                tween.OnComplete([text, risesTo] {
                    if (text) text->SetText(std::to_string(risesTo));
                });
            last = tween;
        }
        if (last) co_await last;
        if (!self) co_return;
    }

    PlaySE(SE_COIN_BOX);
    PlaySE(SE_COIN_COUNT);
    if (auto box = GetTransform()->Find("ResultFrame/CoinBox"))
        plat::Tweens::PunchScale(box, {0.9f, 0.9f, 0.0f}, 1.0f, 10, 1.0f);
    co_await CountText(CoinText, 0, res.MoneyCount, 1.0f);
    if (!self) co_return;
    if (res.IsRareMoneyUp) {
        if (RareMoneyText) RareMoneyText->SetText(fmt::format("獲得Quellmark {} 倍", Rate(res.RareMoneyUpRate)));
        if (RareMoneyMark) RareMoneyMark->SetActive(true);
        PlaySE(SE_RARE_MARK);
        if (RareMoneyMark) co_await plat::Tweens::Scale(RareMoneyMark->GetTransform(), 0.8f, 0.5f);
        if (RareMoneyFrame) {
            RareMoneyFrame->SetActive(true);
            co_await plat::Tweens::Scale(RareMoneyFrame->GetTransform(), 0.8f, 0.35f);
        }
        if (!self) co_return;
        if (RareMoneyText) RareMoneyText->GetGameObject()->SetActive(true);
        if (MoneyUpIcon) MoneyUpIcon->GetGameObject()->SetActive(true);
        MoneyGuageAnim().Forget();
        PlaySE(SE_COIN_COUNT);
        co_await CountText(CoinText, res.MoneyCount, res.MoneyCount + res.AddRareMoney, 1.0f);
        if (!self) co_return;
    }

    if (firstClear) {
        {
            const auto& stage = ClientMainQuestData::Instance()->Find(stageID);
            plat::log::Info(fmt::format("FirstDrop : {}", stage.ItemID));
            const auto item = ClientItemData::Instance()->Find(stage.ItemID);
            plat::log::Info(fmt::format("FirstDrop : {}", item ? item->Thumbnail : std::string()));
            if (item && FirstDropBox)
                if (auto image = FirstDropBox->GetComponentInChildren<plat::Image>(true))
                    co_await Show(image, "ItemIconAtlas", item->Thumbnail);
        }
    }
}

plat::Task<> ResultPopup1::PresentDrop(int stageID, const MainQuestData& held) {
    plat::Ref<ResultPopup1> self(this);
    const auto& res = *Res;
    plat::log::Info(fmt::format("IsStageClear : {}", Word(held.IsClear)));
    plat::log::Info(fmt::format("IsRareItem : {}", Word(res.IsRareItem)));
    drops = DropCycle(stageID, held, res.AddMoney, res.DropItemID);
    if (OverlayImage) OverlayImage->GetGameObject()->SetActive(true);
    if (TresureBoxImage) co_await plat::Tweens::Scale(TresureBoxImage->GetTransform(), 1.0f, 0.2f);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& row : drops) {
            if (row.IsWeapon) {
                const auto weapon = ClientWeaponData::Instance()->Find(row.ItemID);
                if (weapon) co_await Show(ItemImage, "WeaponIconAtlas", weapon->Thumbnail);
            } else if (const auto item = ClientItemData::Instance()->Find(row.ItemID)) {
                co_await Show(ItemImage, "ItemIconAtlas", item->Thumbnail);
            }
            if (!self) co_return;
            if (ItemImage) ItemImage->GetGameObject()->SetActive(true);
            co_await plat::Delay(50);
            if (!self) co_return;
        }
    }
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    const int type = data ? data->ObjectType : 0;
    int voice = 16;
    if (type == kWeapon) voice = 17;
    if (type == kCoinUp)
        voice =
            res.DropItemID >= kMoneyItem && res.DropItemID <= kMoneyItem + 2 ? 19 + (res.DropItemID - kMoneyItem) : 0;
    if (data) co_await Show(ItemImage, "ItemIconAtlas", data->Thumbnail);
    if (!self) co_return;
    if (ItemGetImage) {
        ItemGetImage->GetGameObject()->SetActive(true);
        co_await plat::Tweens::Scale(ItemGetImage->GetTransform(), 1.0f, 0.2f);
    }
    if (voice)
        if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(voice);
    co_await plat::Delay(1000);
    if (!self) co_return;
    for (const auto& image : {ItemGetImage, OverlayImage, TresureBoxImage, ItemImage})
        if (image) image->GetGameObject()->SetActive(false);
}

plat::Template ResultPopup1::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                const auto child = [](const plat::Ref<plat::GameObject>& parent, std::string name) {
                    return plat::GameObject::Create(std::move(name), parent->GetTransform());
                };
                auto popup = root->AddComponent<ResultPopup1>();
                popup->ContentRoot = root;
                auto frame = child(root, "ResultFrame");
                for (int i = 0; i < 3; ++i) {
                    auto unit = child(frame, fmt::format("DeckUnit{}", i + 1));
                    auto& slot = popup->Slots[i];
                    slot.Frame = child(unit, "Frame")->AddComponent<plat::Image>();
                    slot.Image = child(unit, "Image")->AddComponent<plat::Image>();
                    slot.AttributeFrame = child(unit, "AttributeFrame")->AddComponent<plat::Image>();
                    slot.Attribute = child(unit, "Attribute")->AddComponent<plat::Image>();
                    slot.Level = child(unit, "Level")->AddComponent<plat::Text>();
                    slot.Exp = child(unit, "Exp")->AddComponent<plat::Text>();
                    slot.Slider = child(unit, "ExpSlider")->AddComponent<plat::Slider>();
                    auto up = child(unit, "UpIcon");
                    up->SetActive(false);
                    (i == 0   ? popup->Unit1UpIcon
                     : i == 1 ? popup->Unit2UpIcon
                              : popup->Unit3UpIcon) = up->AddComponent<plat::Image>();
                }
                auto coins = child(frame, "CoinBox");
                popup->CoinText = child(coins, "CoinText")->AddComponent<plat::Text>();
                popup->CoinText->SetText("0");
                auto up = child(coins, "MoneyUpIcon");
                up->SetActive(false);
                popup->MoneyUpIcon = up->AddComponent<plat::Image>();
                const auto hidden = [&](std::string name) {
                    auto object = child(frame, std::move(name));
                    object->SetActive(false);
                    return object;
                };
                popup->RareExpMark = hidden("RareExpMark");
                popup->RareExpFrame = hidden("RareExpFrame");
                popup->RareExpText = hidden("RareExpText")->AddComponent<plat::Text>();
                popup->RareMoneyMark = hidden("RareMoneyMark");
                popup->RareMoneyFrame = hidden("RareMoneyFrame");
                popup->RareMoneyText = hidden("RareMoneyText")->AddComponent<plat::Text>();
                for (auto* box : {&popup->FirstDropBox, &popup->DropBox, &popup->RareDropBox}) {
                    *box = hidden(box == &popup->FirstDropBox ? "FirstDropBox"
                                  : box == &popup->DropBox    ? "DropBox"
                                                              : "RareDropBox");
                    (*box)->AddComponent<plat::Image>();
                    child(*box, "Closed")->AddComponent<plat::Image>();
                    child(*box, "Item")->AddComponent<plat::Image>();
                }
                popup->Star_Ga = hidden("Star_Ga");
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

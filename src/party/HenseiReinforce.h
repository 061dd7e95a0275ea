#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/master/ClientItemData.h"
#include "data/master/MasterRef.h"
#include "data/player/ItemData.h"
#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "net/InsertionOrderedMap.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/UIPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class HenseiReinforce;

// One experience-item row of the reinforcement popup ("StrenghenItemFrame").
class HenseiUnitReinforce : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "StrenghenItemFrame";

    plat::Ref<plat::Text> Exp, Count, SelectCount, BonusDetail;
    plat::Ref<plat::Button> Increase, Decrease;
    plat::Ref<plat::Image> Frame, Icon;
    int Cnt = 0;           // held
    int CurrentCount = 0;  // selected

    plat::Task<> Init(plat::Ref<HenseiReinforce> reinforce, std::shared_ptr<UnitData> unit,
                      std::shared_ptr<ItemData> itemData, MasterRef<ClientItemData::Data> data);
    void OnIncrease();
    void OnDecrease();

    static plat::Template Prefab();

  private:
    plat::Ref<HenseiReinforce> reinforce_;
    std::shared_ptr<ItemData> item_;
    int value_ = 0;
};

// The reinforcement popup ("StrenghenUnit"): the held experience items with a counter each and a preview
// of the level they reach. OK sends the choice; it closes by destroying itself, without sound.
class HenseiReinforce : public plat::Component {
  public:
    static constexpr std::string_view kPopup = "StrenghenUnit";

    plat::Ref<plat::Button> OkButton, CloseButton, CancelButton;
    plat::Ref<plat::UIPopup> popup;
    plat::Ref<plat::Text> CurrentLevel, SetLevel, MaxLevel, NextExp;
    plat::Ref<plat::Slider> ExpSlider, ExpSlider2;
    bool IsBlock = false;
    plat::Ref<plat::Transform> Content;
    int TotalExp = 0;
    std::shared_ptr<UnitData> Unit;
    // Item serial number to count, in the order first chosen; an entry taken back to 0 stays and is sent.
    InsertionOrderedMap<std::int64_t, std::int32_t> dic;

    plat::Task<> Init(std::shared_ptr<UnitData> unit);
    // The weapon form: only the close button works.
    void Init(std::shared_ptr<WeaponData> weapon);
    bool ExpAdd(int exp);
    void ExpDel(int exp);
    void ItemSet(const ItemData& item);
    void ItemDel(const ItemData& item);
    void ItemUse();
    void Close();

    static plat::Template Prefab();

  private:
    void Preview(int x, bool top);
};

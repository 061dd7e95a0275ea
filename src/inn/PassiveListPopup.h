#pragma once

#include <string_view>

#include "data/player/SkillTreeData.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the passive list.
class PassiveListDetail : public plat::Component {
  public:
    static constexpr std::string_view kIconPath = "Scene/Passive/";

    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> detail;

    // A learned node at its current level.
    void Init(const SkillTreeData& d);
    // A passive by id; the icon keeps the template's.
    void Init(int passiveID);
};

// The passives of every learned node at its level, each completed category's passive right after the
// record that completed it. It shows the player store as it stands when it opens.
class PassiveListPopup : public PopupBase {
  public:
    static constexpr std::string_view kRow = "Passive_List_Name";
    // The completion passives of categories 1 to 4.
    static constexpr int kCompletePassives[] = {0, 100, 200, 300};

    plat::Ref<plat::GameObject> Content;

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    void Close();
};

// The completion passive of one category, complete or not.
class PassiveCompletePopup : public PopupBase {
  public:
    plat::Ref<plat::Text> Title, Desc;

    using PopupBase::Init;
    plat::Task<> Init(plat::Ref<PopupBase> parent, int passiveID);
    void Close();
};

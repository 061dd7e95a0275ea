/*
 * Fills and opens two popups from the master tables. The list popup walks the player's node
 * records in store order, puts one row per learned node under the content object, and adds a
 * completion passive's row once a category has enough nodes at the top level. The other popup
 * shows a single passive found by its id. A missing table entry is logged and leaves the
 * template's texts, and the popup still opens.
 */
#include "inn/PassiveListPopup.h"

#include <fmt/format.h>

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "inn/PassiveSteps.h"
#include "platform/assets/Resources.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprite.h"

namespace {

// A category counts as complete when five of its records stand at level 4; nodes at levels 1 to 3
// get a row but add nothing to the count.
constexpr int kMaxLevel = 4;
constexpr int kNodes = 5;

// The texts of a passive row; a passive missing from the table keeps the row's template texts.
bool WriteTexts(int passiveID, const plat::Ref<plat::Text>& title, const plat::Ref<plat::Text>& detail) {
    const auto table = ClientPassiveData::Instance();
    const auto passive = table ? table->Find(passiveID) : nullptr;
    if (!passive) {
        plat::log::Error(fmt::format("PassiveListDetail: no passive {}", passiveID));
        return false;
    }
    PassiveSteps::Write(title, passive->Conditions);
    PassiveSteps::Write(detail, passive->EffectContent);
    return true;
}

}  // namespace

// The tree row for category, node and level supplies the passive id, so the texts follow the
// node's current level. Without that row nothing is written, the icon included; a missing sprite
// costs only the icon.
void PassiveListDetail::Init(const SkillTreeData& d) {
    const auto tree = ClientSkillTreeData::Instance();
    const auto row = tree ? tree->Find(d.Category, d.ID, d.Level) : nullptr;
    if (!row) {
        plat::log::Error(fmt::format("PassiveListDetail: no tree row for category {}, node {}, level {}", d.Category,
                                     d.ID, d.Level));
        return;
    }
    WriteTexts(row->PassiveID, title, detail);
    const std::string path = std::string(kIconPath) + row->Icon;
    if (auto sprite = plat::assets::Resources::Load<plat::Sprite>(path)) {
        if (icon) icon->SetSprite(sprite);
    } else {
        plat::log::Error(fmt::format("PassiveListDetail: no icon \"{}\"", path));
    }
}

void PassiveListDetail::Init(int passiveID) {
    WriteTexts(passiveID, title, detail);
}

plat::Task<> PassiveListPopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    // Slot 0 stays unused so that the category itself can be the index.
    std::array<int, 5> levelFour{};  // by category 1 to 4
    auto loader = AssetLoader::Instance();
    std::shared_ptr<plat::Template> row;
    if (loader) {
        // A failed load is caught here: row stays null, add() returns nothing, and the popup opens
        // without rows.
        try {
            auto load = loader->Load<plat::Template>(std::string(kRow));
            row = co_await load;
        } catch (const std::exception& e) {
            plat::log::Error("PassiveListPopup: no row template" + PassiveSteps::Why(e));
        }
    }
    const auto parentOfRows = Content ? Content->GetTransform() : GetTransform();
    auto add = [&]() -> plat::Ref<PassiveListDetail> {
        if (!row) return {};
        return plat::Instantiate(*row, parentOfRows)->GetComponent<PassiveListDetail>();
    };
    for (const auto& record : UserManager::SkillTree) {
        if (!record || record->Level < 1) continue;
        if (auto detail = add()) detail->Init(*record);
        if (record->Level != kMaxLevel) continue;
        // Guards both indexes below, the counter's slots 1 to 4 and the completion table's 0 to 3.
        if (record->Category < 1 || record->Category > 4) {
            plat::log::Error(
                fmt::format("PassiveListPopup: a node of category {} completes nothing", record->Category));
            continue;
        }
        // Passes only on the step from 4 to 5, so a category gets its completion row once. For
        // category 2 the fifth node reads index 1, which is passive 100.
        if (++levelFour[record->Category] != kNodes) continue;
        if (auto detail = add()) detail->Init(kCompletePassives[record->Category - 1]);
    }
    // Comes after the loop because add() copies from this template for each row.
    if (row && loader) loader->Release(row);
    co_await OpenPopup();
}

void PassiveListPopup::Close() {
    ClosePopup(true).Forget();
}

plat::Task<> PassiveCompletePopup::Init(plat::Ref<PopupBase> parent, int passiveID) {
    co_await PopupBase::Init(parent);
    const auto table = ClientPassiveData::Instance();
    if (const auto passive = table ? table->Find(passiveID) : nullptr) {
        PassiveSteps::Write(Title, passive->Name);
        PassiveSteps::Write(Desc, passive->EffectContent);
    } else {
        plat::log::Error(fmt::format("PassiveCompletePopup: no passive {}", passiveID));
    }
    co_await OpenPopup();
}

void PassiveCompletePopup::Close() {
    ClosePopup(true).Forget();
}

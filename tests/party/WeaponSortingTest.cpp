#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "party/HenseiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/party/PartyScreen.h"

namespace {

class WeaponSorting : public PartyScreen {};

// The children of the manager's object end in the phone's name order, whatever the arguments; the bytes'
// order would put "Axe" and "Weapon…" before "axe" and "weapon1".
TEST_F(WeaponSorting, PutsTheManagersChildrenInCultureNameOrderIgnoringItsArguments) {
    const auto parent = hensei->GetTransform();
    const std::vector<std::string> given = {"Weapon9", "weapon1", "Weapon10", "Axe", "axe"};
    const std::set<std::string> mine(given.begin(), given.end());
    for (const auto& name : given) plat::GameObject::Create(name, parent);
    const auto order = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (const auto& n = parent->GetChild(i)->GetGameObject()->Name(); mine.contains(n)) names.push_back(n);
        return names;
    };
    const std::vector<std::string> sorted = {"axe", "Axe", "weapon1", "Weapon10", "Weapon9"};
    const int count = parent->ChildCount();
    for (const auto& [type, isAsc] : {std::pair{1, true}, std::pair{2, false}}) {
        hensei->WeaponSorting(type, isAsc);
        EXPECT_EQ(order(), sorted);
        EXPECT_EQ(parent->ChildCount(), count);
    }
}

}  // namespace

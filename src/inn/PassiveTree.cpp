/*
 * Draws a node by starting each level icon that is set, counting levels from 1, and waiting for
 * them together.
 */
#include "inn/PassiveTree.h"

#include "platform/async/WhenAll.h"

plat::Task<> PassiveTree::Init(int category, int id, int level) {
    std::vector<plat::Task<>> draws;
    for (int i = 1; i <= static_cast<int>(TreeIcons.size()); ++i)
        if (const auto& icon = TreeIcons[i - 1]) draws.push_back(icon->Init(category, id, level, i, false));
    auto all = plat::WhenAll(std::move(draws));
    co_await all;
}

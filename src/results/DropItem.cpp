/*
 * Flies a drop's icon from the fallen enemy to the counter and then raises the battle's drop
 * count. Play starts Fly and does not wait for it. Fly loads the icon, picks one of five paths at
 * random, runs the tweens and counts the drop only on arrival.
 */
#include "results/DropItem.h"

#include <exception>
#include <string>

#include "battle/BattleManager.h"
#include "data/master/ClientItemData.h"
#include "foundation/AtlasManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"

namespace {

// Where every flight ends, whichever path was drawn.
const plat::Vector3 kCounter{-1.52f, 6.06f, 0.0f};

}  // namespace

const std::vector<plat::Vector3>& DropItem::PathOf(int draw) const {
    if (draw < 20) return pos1;
    if (draw < 40) return pos2;
    if (draw < 60) return pos3;
    if (draw < 80) return pos4;
    return pos5;
}

void DropItem::Play(int itemID, int count) {
    (void)count;
    Fly(itemID).Forget();
}

plat::Task<> DropItem::Fly(int itemID) {
    plat::Ref<DropItem> self(this);
    // An unknown item or a failed icon load does not stop the flight, so the drop is still
    // counted.
    if (const auto item = ClientItemData::Instance()->Find(itemID)) {
        try {
            auto sprite = co_await AtlasManager::Get("ItemIconAtlas", item->Thumbnail);
            if (self && itemSprite) itemSprite->SetSprite(sprite);
        } catch (const std::exception& e) {
            plat::log::Error(std::string("The drop icon could not be loaded: ") + e.what());
        }
    }
    if (!self) co_return;
    const auto& path = PathOf(plat::Random::Range(0, 100));
    auto sequence = plat::Tweens::NewSequence();
    // The path takes 0.5 seconds, then the icon shrinks while it moves to the counter for 0.3,
    // about 0.8 seconds in all.
    sequence.Append(plat::Tweens::Path(GetTransform(), path, 0.5f));
    sequence.Append(plat::Tweens::Scale(GetTransform(), 0.0f, 0.2f));
    sequence.Join(plat::Tweens::Move(GetTransform(), kCounter, 0.3f));
    // Ties the tweens to the object, so they do not outlive it.
    sequence.SetLink(GetGameObject());
    co_await sequence;
    if (!self) co_return;
    if (auto battle = BattleManager::Instance()) battle->DropItemCount.SetValue(battle->DropItemCount.Value() + 1);
}

plat::Template DropItem::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto drop = root->AddComponent<DropItem>();
                drop->itemSprite = root->AddComponent<plat::SpriteRenderer>();
                // Five arcs out of the fallen enemy, each ending above the field.
                const float ends[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
                // Same order as ends: pos5 gets 2.0 and so runs from (0, 0) over (1, 1.5) to (2,
                // 1).
                std::vector<plat::Vector3>* paths[] = {&drop->pos1, &drop->pos2, &drop->pos3, &drop->pos4, &drop->pos5};
                for (int i = 0; i < 5; ++i)
                    *paths[i] = {{0.0f, 0.0f, 0.0f}, {ends[i] * 0.5f, 1.5f, 0.0f}, {ends[i], 1.0f, 0.0f}};
            }};
}

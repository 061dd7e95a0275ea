#pragma once

#include <vector>

#include "battle/DropItem.h"
#include "platform/base/Vector3.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteRenderer.h"

// "DropItem": the icon of a fallen enemy's drop, flying along one of five paths into the header's counter.
class DropItem : public DropItemBase {
  public:
    plat::Ref<plat::SpriteRenderer> itemSprite;
    std::vector<plat::Vector3> pos1, pos2, pos3, pos4, pos5;

    void Play(int itemID, int count) override;
    // The path of a draw from 0 to 99, by bands of 20.
    const std::vector<plat::Vector3>& PathOf(int draw) const;

    static plat::Template Prefab();

  private:
    plat::Task<> Fly(int itemID);
};

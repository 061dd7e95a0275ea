#pragma once

#include <array>

#include "net/HomeRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One card of the ranking page: place, name, score and up to three units.
class RankingIconData : public plat::Component {
  public:
    plat::Ref<plat::Text> Rank, Name, Progress, Count;
    plat::Ref<plat::Image> Unit1Frame, Unit1Icon, Unit1AttributeFrame, Unit1AttributeIcon;
    plat::Ref<plat::Image> Unit2Frame, Unit2Icon, Unit2AttributeFrame, Unit2AttributeIcon;
    plat::Ref<plat::Image> Unit3Frame, Unit3Icon, Unit3AttributeFrame, Unit3AttributeIcon;

    plat::Task<> Init(int type, RankingData rank);

    // A card template with its texts and images; the places 1 to 3 show their place by their look.
    static plat::Template Prefab(std::string name);
};

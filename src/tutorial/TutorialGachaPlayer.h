#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ClientGachaSettingData.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

class GachaResultIconData;

// One tutorial draw: the film by the unit's rarity, the single reveal, then redraw (Close) and accept
// (Retry).
class TutorialGachaPlayer : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "Gacha_Tutorial_Root";
    static constexpr std::string_view kRegularRoot = "Gacha_Root(Clone)";
    static constexpr std::string_view kHenseiTutorial = "Scene/BreltPrefab/Tutorial_Hensei";

    plat::Ref<plat::Animation> animation;
    plat::Ref<plat::Component> animator;
    std::string clipName;
    plat::Ref<plat::Transform> Content;
    plat::Ref<plat::Transform> Result;
    plat::Ref<plat::Button> Close;  // redraw
    plat::Ref<plat::Button> Retry;  // accept
    std::shared_ptr<plat::Template> UnitIcon;
    std::int32_t PlayCount = 0;
    ClientGachaSettingData::Data data;
    std::vector<plat::Ref<GachaResultIconData>> ResultIconList;
    int gachaBgmNo = 0;
    plat::Ref<plat::Transform> tutorialTransform;

    // 3 gives 1, 5 gives 2, 7 gives 3, any other 0.
    static int RankOf(int rarity);

    plat::Task<> Init(plat::Ref<plat::Transform> tran, int unitID);
    plat::Task<> Play();
    plat::Task<> WaitFinish();

    // A fresh player of unitID under "VelmoraPage", initialised; absent (logged) when it could not be made.
    static plat::Task<plat::Ref<TutorialGachaPlayer>> Place(plat::Ref<plat::Transform> tutorial, int unitID);

  private:
    plat::Task<> Redraw();
    plat::Task<> Accept();
    bool FilmEnded() const;
};

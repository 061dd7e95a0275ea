#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ClientGachaSettingData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "net/GachaRecords.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

class GachaResultIconData;

// The presentation of one draw: the opening film for the draw's rank, the result panel, each result
// revealed in turn with a skip for one and a skip for all, then the buttons to close or to draw again.
class GachaPlayer : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "Gacha_Root";
    static constexpr std::string_view kIconTemplate = "GachaIcon";
    static constexpr int kPageMusic = 1;

    // The film's suffix and gacha music for a rank and a draw r in [0, 100); none for an unknown rank.
    struct Film {
        std::string_view suffix;
        int music = 0;
    };
    static std::optional<Film> FilmFor(int rank, int r);

    plat::Ref<plat::Animation> animation;
    std::string clipName;
    plat::Ref<plat::Transform> Content;
    plat::Ref<plat::Transform> Result;
    plat::Ref<plat::Button> Close, Retry, Skip, AllSkip;
    std::shared_ptr<plat::Template> UnitIcon;
    std::int32_t PlayCount = 0;
    ClientGachaSettingData::Data data;
    std::vector<plat::Ref<GachaResultIconData>> ResultIconList;
    int gachaBgmNo = 0;
    bool isAllSkip = false;

    plat::Task<> Init(const ClientGachaSettingData::Data& d, const RecordList<UnitData>& unitList,
                      const RecordList<GachaResult>& gachaResult, int playCount, int rank);
    plat::Task<> Play();
    plat::Task<> WaitFinish();

  private:
    plat::Task<> CloseOperation();
    plat::Task<> RetryOperation();
    void AllSkipOperation();
    bool FilmEnded() const;
};

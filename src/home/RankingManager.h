#pragma once

#include <memory>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "shell/PageNeighbours.h"

// The ranking page: one of twelve rankings at a time as cards, chosen by the dropdown, with the
// comment on how the kind is scored.
class RankingManager : public SingletonManager<RankingManager>, public IRankingManager {
  public:
    static constexpr std::string_view kRank1 = "Scene/BreltPrefab/RankingCard_1";
    static constexpr std::string_view kRank2 = "Scene/BreltPrefab/RankingCard_2";
    static constexpr std::string_view kRank3 = "Scene/BreltPrefab/RankingCard_3";
    static constexpr std::string_view kRankN = "Scene/BreltPrefab/RankingCard_N";
    static constexpr int kKinds = 12;

    plat::Ref<plat::Transform> _Content;
    plat::Ref<plat::Dropdown> dropDown;
    plat::Ref<plat::Text> Comment;
    std::shared_ptr<plat::Template> Rank1, Rank2, Rank3, RankN;

    plat::Task<> Init() override;
    void ChangeRanking();
    plat::Task<> Change(int type);
    void SetText(int type);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // Only the answer to the latest change draws.
    int latest_ = 0;
};

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "shell/PageNeighbours.h"

class GachaViewData;

// The gacha page: one row per gacha open at the server's time, the tickets and the stones held. Init
// asks the server for the free draws and builds the rows anew; Refresh re-shows the counts on the rows
// already there (after a presentation, regular or tutorial).
class GachaManager : public SingletonManager<GachaManager>, public IGachaManager {
  public:
    static constexpr std::string_view kCategory = "GachaCategory";
    static constexpr int kHiddenGachaID = 99999;  // the tutorial's gacha, never a row

    plat::Ref<plat::Transform> Root;  // where the reveal effects of the running presentation hang
    plat::Ref<plat::Transform> Content;
    plat::Ref<plat::Text> TicketCount;
    plat::Ref<plat::Text> StoneCount;
    std::shared_ptr<plat::Template> CategoryPrefab;  // loaded once, kept for the page's life
    std::vector<plat::Ref<GachaViewData>> Contents;

    plat::Task<> Init() override;
    plat::Task<> Refresh();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Counters();
};

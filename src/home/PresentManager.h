#pragma once

#include <memory>
#include <string_view>

#include "net/HomeRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/InstanceNeighbours.h"

// The present box: the unreceived presents and the history in two tabs, the count of unreceived ones and
// receive-all. Not a popup: it opens as placed and closes by destroying itself.
class PresentManager : public plat::Component, public IPresentBox {
  public:
    static constexpr std::string_view kTemplate = "PresentBox";
    static constexpr int kMaxShown = 100;

    plat::Ref<plat::Toggle> PresentToggle, HistoryToggle;
    plat::Ref<plat::GameObject> PresentObj, HistoryObj;
    plat::Ref<plat::Button> Receive;
    plat::Ref<plat::Transform> PresentContent, HistoryContent;
    plat::Ref<plat::Text> PresentNum_1_Place, PresentNum_10th_Place, PresentNum_100th_Place;

    // A null list only turns receive-all off.
    plat::Task<> Init(RecordList<PresentBoxData> list) override;
    plat::Task<> Init(std::optional<RecordList<PresentBoxData>> list);
    // Bound to Receive; starts and returns at once.
    void AllReceive();
    plat::Task<> AllReceiveTask();
    void Close();
    void SetupPresentNumber();
    // The unreceived rows' callback after their own receipt: the count again.
    void UpdateContentNumber();
    // The history shows no count.
    void SetupHistoryNumber();

    static plat::Template Prefab();

  protected:
    void Update() override;

  private:
    std::shared_ptr<plat::Template> row_;
    int presentShown_ = -1, historyShown_ = -1;  // the tab states last applied; -1 before the first
};

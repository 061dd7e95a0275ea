#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/HomeRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the present box: what the present gives, its message, the time left and its receive button.
class PresentDetail : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "PresentDetail";
    static constexpr std::string_view kHistoryPath =
        "VelmoraPage/PresentBox(Clone)/Container/Frame/HistoryFrame/Scroll View/Viewport/Content";
    static constexpr int kKeepDays = 30;

    plat::Ref<plat::Text> Name, Message, Limit, Count;
    plat::Ref<plat::Image> Frame, Icon;
    plat::Ref<plat::Button> Receive;
    plat::Ref<plat::GameObject> Limit_GO;
    std::function<void()> OnGetItem;
    double LimitTime = 0;
    std::int64_t mailSN = -1;
    // The box's history list, where a received row goes; the scene path is the way without one.
    plat::Ref<plat::Transform> History;

    plat::Task<> Init(std::shared_ptr<PresentBoxData> data, std::function<void()> onGetItem);
    // The single receipt, bound to Receive.
    plat::Task<> GetItem();
    // Received: the button off and the time left hidden.
    void ShowReceived();

    // The time-left text for a present sent at sent, seen at now (the device's local clock).
    static std::string LimitText(const plat::DateTimeOffset& sent, const plat::DateTimeOffset& now,
                                 double* limitTime = nullptr);

    static plat::Template Prefab();
};

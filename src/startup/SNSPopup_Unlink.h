#pragma once

#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"

// One step of the unlink chain at home: the first confirmation ("SNSPopup_Temp"), the second
// ("SNSPopup_Unlink_2") and the completion notice ("SNSPopup_Unlink_3"). The steps appear and vanish at
// once. The unlinking outlives the popup that started it; it needs only the home canvas.
class SNSPopup_Unlink : public plat::Component {
  public:
    static constexpr std::string_view kFirst = "SNSPopup_Temp";
    static constexpr std::string_view kSecond = "SNSPopup_Unlink_2";
    static constexpr std::string_view kDone = "SNSPopup_Unlink_3";
    static constexpr std::string_view kException = "SNSPopup_Exception";

    void OK_1();
    void OK_2();
    void Close();
    // Removes the first linked Google, Twitter or Apple sign-in of the current account; returns at once.
    static void Unlink();
    // The completion notice under the home canvas.
    static void Complete();

  private:
    static plat::Task<> UnlinkRoad();
    // Places an addressed template under the home canvas; a SimplePopup in it is opened on its own.
    static plat::Task<> PlaceUnderCanvas(std::string_view address);
};

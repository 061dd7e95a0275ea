/*
 * Runs UIManager::VersionPopUp through a table of server states and checks the popups, the
 * returned flag, the reminder count, the random draws and the log lines. The fixture fixes the
 * wall clock and builds just the canvas and managers the check needs. Cases share one world, so
 * each sets all its flags anew, compares growing logs by difference and empties the canvas through
 * TakePopups. A second test covers templates that carry no popup component.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "foundation/SimplePopup.h"
#include "net/GameTime.h"
#include "platform/assets/Content.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/device/TimeSpan.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class ServerStateCheck : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        UserManager::Reset();
        // Noon on the device (+09:00).
        SetWallClock(DateTime(2025, 3, 1, 3, 0, 0, DateTimeKind::Utc));
        // Read after the wall clock is set, so the last sign-in falls on the fixed day and no day
        // change is seen unless a test asks for one.
        UserManager::LastLogin = DateTimeOffset::Now();
        UIManager::RegisterVersionPopUps();
        // The start-up's popups, as far as the check knows them: a popup component under the path.
        Content().RegisterResource(std::string(UIManager::kVersionAlertPopUp),
                                   SimplePopup::Prefab("VersionAlertPopUp", "", {}));
        Content().RegisterResource(std::string(UIManager::kNewDataPopUp), SimplePopup::Prefab("NewDataPopUp", "", {}));
        // The canvas comes first because HomeManager is given its transform, the parent under
        // which TakePopups looks for what opened.
        canvas = GameObject::Create("VelmoraPage");
        GameObject::Create("HomeManager")->AddComponent<HomeManager>()->_CanvasTransform = canvas->GetTransform();
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        clock = GameObject::Create("GameService")->AddComponent<GameTime>();
    }
    void TearDown() override {
        UserManager::Reset();
        ManagerFixture::TearDown();
    }

    // The server clock as synchronised at sign-in, that many hours ago.
    void SignedInHoursAgo(double hours) {
        clock->serverTime = DateTime(2025, 3, 1, 10, 0, 0, DateTimeKind::Local);
        // A start before time zero makes the session look that old without running it: 2 hours
        // give -7200 seconds, while 1.99 give -7164 and stay 36 seconds short of the reminder.
        clock->startTime = static_cast<float>(-hours * 3600);
    }
    // The popups open under the home canvas, in the order they opened; each is closed for the next case.
    std::vector<std::string> TakePopups() {
        std::vector<std::string> names;
        auto parent = canvas->GetTransform();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            auto child = parent->GetChild(i);
            if (!child) continue;
            auto popup = child->GetGameObject()->GetComponent<PopupBase>();
            EXPECT_TRUE(popup && !popup->ParentPopup) << child->Name();
            // Full scale right after the awaited check shows that the check returns only once its
            // popup has finished opening.
            EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1) << child->Name() << " has opened";
            names.push_back(child->Name());
            // The index walk relies on a destroyed child keeping its place until the next frame;
            // otherwise the popup after it would be skipped. The Frame() below then clears the
            // canvas.
            Destroy(child->GetGameObject());
        }
        Frame();
        return names;
    }

    Ref<GameObject> canvas;
    Ref<UIManager> ui;
    Ref<GameTime> clock;
};

struct CheckCase {
    std::string what;
    // M maintenance, D a changed day, C a newer client, P new data, B a battle check.
    std::string state;
    double hoursSinceSignIn;
    int alertCount;
    // Empty when no draw may happen, which the test checks as strictly as a draw that must.
    std::optional<int> r;  // the draw of the reminder's form
    std::vector<std::string> popups;
    // A day change alone gives false, so the caller may go on; the other popups here, a reminder
    // included, give true.
    bool result;
    int alertCountAfter;
};

TEST_F(ServerStateCheck, ShowsAtMostOneStoppingPopupThenTheDueReminderInABattleCheck) {
    const std::string maintenance = "MaintenancePopUp(Clone)", dayChange = "DateChangePopup(Clone)";
    const std::string cheat1 = "Cheat1_PopUp(Clone)", cheat2 = "Cheat2_PopUp(Clone)";
    // The order of precedence is maintenance, day change, newer client, new data. Only a day
    // change lets a reminder follow in the same check. With no reminder shown yet 2 hours are
    // enough, with one shown it takes 4, and each shown reminder raises the count by one. Draws up
    // to 50 pick the first form, from 51 the second.
    const CheckCase cases[] = {
        {"maintenance wins over everything", "MDCPB", 5, 0, {}, {maintenance}, true, 0},
        {"a day change hides a newer client", "DC", 0, 0, {}, {dayChange}, false, 0},
        {"a day change hides new data", "DPB", 1, 0, {}, {dayChange}, false, 0},
        {"a day change, then the due reminder", "DB", 2, 0, 10, {dayChange, cheat1}, true, 1},
        {"a newer client", "CP", 0, 0, {}, {"VersionAlertPopUp(Clone)"}, true, 0},
        {"new data", "PB", 9, 0, {}, {"NewDataPopUp(Clone)"}, true, 0},
        {"never a reminder outside a battle check", "", 10, 0, {}, {}, false, 0},
        {"1.99 hours of play", "B", 1.99, 0, {}, {}, false, 0},
        {"2.0 hours, r = 50: the first form", "B", 2.0, 0, 50, {cheat1}, true, 1},
        {"2.0 hours, r = 51: the second form", "B", 2.0, 0, 51, {cheat2}, true, 1},
        {"the second reminder needs 4 hours", "B", 3.99, 1, {}, {}, false, 1},
        {"4.0 hours for the second", "B", 4.0, 1, 99, {cheat2}, true, 2},
    };
    for (const auto& c : cases) {
        auto has = [&](char flag) { return c.state.find(flag) != std::string::npos; };
        UserManager::IsMaintenance = has('M');
        UserManager::IsNewClient = has('C');
        UserManager::IsNewPatch = has('P');
        const DateTimeOffset midnight(DateTime::Today());
        // One minute before midnight is 2025/02/28 23:59, the day before. Without D the last
        // sign-in is midnight itself, the earliest moment that still counts as today.
        UserManager::LastLogin = has('D') ? midnight - TimeSpan::FromMinutes(1) : midnight;
        UserManager::AlertCount = c.alertCount;
        SignedInHoursAgo(c.hoursSinceSignIn);
        // Queued only where a draw is expected, since an unused number would be left over for a
        // later case.
        if (c.r) Rand().PushInt(*c.r);
        const size_t draws = Rand().Draws().size();
        // The log keeps the lines of earlier cases, so both dates are counted before and after the
        // check and only the growth is compared.
        const int dayLines = Log().Count("2025/02/28 23:59:00 +09:00") + Log().Count("2025/03/01 0:00:00 +09:00");

        auto check = ui->VersionPopUp(has('B'));
        EXPECT_EQ(Await(check), c.result) << c.what;
        EXPECT_EQ(TakePopups(), c.popups) << c.what;
        EXPECT_EQ(UserManager::AlertCount, c.alertCountAfter) << c.what;
        EXPECT_EQ(Rand().Draws().size() - draws, c.r ? 1u : 0u) << c.what;
        if (c.r) {
            EXPECT_EQ(Rand().Draws().back().Max, 100) << c.what << ": r from 0 to 99";
        }
        const int dayLinesAfter = Log().Count("2025/02/28 23:59:00 +09:00") + Log().Count("2025/03/01 0:00:00 +09:00");
        // Both dates are logged only when the day has changed and maintenance has not ended the
        // check earlier: the "MDCPB" case has D but adds no line.
        EXPECT_EQ(dayLinesAfter - dayLines, has('D') && !has('M') ? 2 : 0)
            << c.what << ": the last sign-in and the day's start";
    }
}

TEST_F(ServerStateCheck, APopupTemplateWithoutAPopupComponentIsLoggedAndLeavesNothingOpen) {
    // Builds an object and adds nothing to it, so the template loads but no popup component can be
    // found on it.
    const Template broken{"Broken", [](Ref<GameObject>) {}};
    Content().RegisterResource(std::string(UIManager::kMaintenancePopUp), broken);
    Content().RegisterResource(std::string(UIManager::kCheat1PopUp), broken);

    UserManager::IsMaintenance = true;
    EXPECT_TRUE(Await(ui->VersionPopUp(false))) << "maintenance still stops the caller";
    EXPECT_TRUE(Log().Contains("\"Scene/Common/MaintenancePopUp\" carries no popup component"));

    UserManager::IsMaintenance = false;
    // Three hours with no reminder shown make the first one due, and a draw of 0 picks its first
    // form, the broken template.
    SignedInHoursAgo(3);
    Rand().PushInt(0);
    EXPECT_FALSE(Await(ui->VersionPopUp(true))) << "a reminder that did not open does not count";
    // The count stays at 0, so the same reminder remains due at a later check.
    EXPECT_EQ(UserManager::AlertCount, 0);
    // Covers both attempts, as the canvas was not emptied after the maintenance one.
    EXPECT_TRUE(TakePopups().empty());
}

}  // namespace

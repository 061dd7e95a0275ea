/*
 * Checks the process-wide device and application settings: the clock hook, injected device values,
 * and the record of quit and pacing calls. The settings are static, so the fixture's resets before
 * and after each test keep one test's values from reaching the next. Each test works through the
 * static setters and getters, and two of them also call Reset to see defaults return.
 */
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/device/Device.h"
#include "tests/platform/device/DeviceFixture.h"

using namespace plat;

using DeviceSettings = DeviceTest;

TEST_F(DeviceSettings, WallClockHookDrivesEveryReading) {
    int64_t ticks = DateTime(2021, 5, 5, 0, 0, 0).Ticks();
    // The hook captures ticks by reference, so adding an hour below moves the clock without
    // installing a new source. Now then reads 10:00, which is 01:00 UTC plus the fixture's nine
    // hours.
    Device::SetWallClockSource([&ticks] { return ticks; });
    EXPECT_EQ(Device::UtcNowTicks(), ticks);
    ticks += TimeSpan::TicksPerHour;
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2021, 5, 5, 1, 0, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2021, 5, 5, 10, 0, 0));
}

TEST_F(DeviceSettings, InjectedValuesAreReadBackAndResetRestoresDefaults) {
    EXPECT_EQ(Device::Model(), "Headless");
    EXPECT_EQ(Device::OperatingSystem(), "Linux");
    EXPECT_EQ(Device::BatteryLevel(), -1.0f);
    EXPECT_EQ(Device::GetBatteryStatus(), BatteryStatus::Unknown);

    Device::SetModel("Pixel 7");
    Device::SetOperatingSystem("Android OS 13 / API-33");
    Device::SetBatteryLevel(0.35f);
    Device::SetBatteryStatus(BatteryStatus::Charging);
    EXPECT_EQ(Device::Model(), "Pixel 7");
    EXPECT_EQ(Device::OperatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(Device::BatteryLevel(), 0.35f);
    EXPECT_EQ(Device::GetBatteryStatus(), BatteryStatus::Charging);

    // NaN compares false with both bounds, so a check for below 0 or above 1 would let it through.
    // -0.5 is refused although the default -1 is accepted.
    for (float bad : {1.01f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Device::SetBatteryLevel(bad), ArgumentError) << bad;
    }
    EXPECT_EQ(Device::BatteryLevel(), 0.35f);
    Device::SetBatteryLevel(-1.0f);
    Device::SetBatteryLevel(1.0f);

    Device::Reset();
    EXPECT_EQ(Device::Model(), "Headless");
    EXPECT_EQ(Device::BatteryLevel(), -1.0f);
    EXPECT_TRUE(Device::GetTimeZone().IsSystem());
}

TEST_F(DeviceSettings, ApplicationRecordsQuitAndFramePacing) {
    EXPECT_EQ(Application::Version(), "1.0.0");
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_FALSE(Application::QuitRequested());

    Application::SetVersion("2.3.1");
    Application::SetTargetFrameRate(60);
    Application::SetVSyncCount(0);
    // Quit returns to its caller and counts each call, so two calls give 2.
    Application::Quit();
    Application::Quit();
    EXPECT_EQ(Application::Version(), "2.3.1");
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Application::VSyncCount(), 0);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::QuitCount(), 2);

    Application::Reset();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

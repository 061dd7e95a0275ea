#pragma once

#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/device/Device.h"

// The device settings are process-wide: each test starts from the defaults in the +09:00 zone.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Device::Reset();
        plat::Application::Reset();
        plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
    }
    void TearDown() override {
        plat::Device::Reset();
        plat::Application::Reset();
    }
};

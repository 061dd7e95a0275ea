#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {

// One row of the timing table: a frame step and a time scale. Timing suites run over every row
// and must agree; a rule that depends on the frame rate shows up as a failing row.
struct ClockCase {
    int64_t stepMicros;
    float scale;
};

inline std::string ClockCaseName(const ::testing::TestParamInfo<ClockCase>& info) {
    return "Step" + std::to_string(info.param.stepMicros) + "us_Scale" +
           std::to_string(static_cast<int>(info.param.scale));
}

inline auto StepsAndScales() {
    return ::testing::Values(ClockCase{10'000, 0}, ClockCase{10'000, 1}, ClockCase{10'000, 2}, ClockCase{16'000, 0},
                             ClockCase{16'000, 1}, ClockCase{16'000, 2}, ClockCase{33'333, 0}, ClockCase{33'333, 1},
                             ClockCase{33'333, 2});
}

// The engine fixture set to the row's step and scale, one frame in.
class ClockTableFixture : public EngineFixture, public ::testing::WithParamInterface<ClockCase> {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SetFrameStep(GetParam().stepMicros);
        Time::SetTimeScale(GetParam().scale);
        Frame();
    }
    int64_t GamePerFrame() const { return std::llround(GetParam().stepMicros * static_cast<double>(GetParam().scale)); }
};

}  // namespace plat::testing

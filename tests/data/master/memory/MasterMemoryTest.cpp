#include <gtest/gtest.h>

#include <string>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/MasterError.h"
#include "platform/log/LogCapture.h"
#include "tests/support/CountingAllocator.h"

namespace {

using counting_allocator::FailNth;
using counting_allocator::PeakScope;

class MasterMemory : public ::testing::Test {
  protected:
    void TearDown() override {
        for (auto unload : {&ClientAbilityData::Unload, &ClientVersionData::Unload}) unload();
        ClientAbilityData::ReleaseRetired();
        ClientVersionData::ReleaseRetired();
    }

    plat::log::LogCapture log_;
};

TEST_F(MasterMemory, AListOfTinyRowsReservesOnlyWhatItsBytesCouldHold) {
    // A million rows of "{}": each would need its fields to be a row, so few of them can be.
    const std::size_t rows = 1'000'000;
    std::string json = "[";
    for (std::size_t i = 0; i < rows; ++i) json += i ? ",{}" : "{}";
    json += "]";
    const std::size_t reservedForEveryRow = rows * sizeof(ClientAbilityData::Data);
    const std::size_t bound = 12 * json.size();  // the parser's own buffers, and the rows the bytes could hold
    ASSERT_LT(bound, reservedForEveryRow / 4);

    PeakScope scope;
    EXPECT_THROW(ClientAbilityData::LoadText(json), MasterDataError);
    EXPECT_LT(scope.Bytes(), bound);
}

TEST_F(MasterMemory, AnAllocationFailingAnywhereInALoadFailsItAsTheTablesErrorAndKeepsTheEarlierTable) {
    ClientVersionData::LoadText(R"([{"OS": 11, "PatchVersion": 42, "StoreUrl": "https://store"}])");
    std::string json = "[";
    for (int i = 0; i < 200; ++i) {
        json += (i ? "," : "") + std::string(R"({"OS": )") + std::to_string(100 + i) +
                R"(, "PatchVersion": 3, "StoreUrl": "https://store.example/a-long-enough-url-to-be-on-the-heap"})";
    }
    json += "]";
    long refused = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        bool failed = false;
        bool wasRefused = false;
        {
            FailNth fail(n);
            try {
                ClientVersionData::LoadText(json);
            } catch (const MasterDataError& e) {
                EXPECT_NE(std::string(e.what()).find("Master table \"VersionData\""), std::string::npos) << e.what();
                failed = true;
            }
            wasRefused = fail.Refused();
        }
        if (!wasRefused) break;  // the load ran through without reaching the nth request
        if (failed) {
            ++refused;
            EXPECT_EQ(ClientVersionData::Instance()->Find(11), 42);
        } else {
            // A refusal the load could do without; start again from the earlier table.
            ClientVersionData::LoadText(R"([{"OS": 11, "PatchVersion": 42, "StoreUrl": "https://store"}])");
        }
        ASSERT_LT(n, 10000) << "the load never finished";
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ClientVersionData::Instance()->Find(100), 3) << "loaded once nothing was refused";
}

}  // namespace

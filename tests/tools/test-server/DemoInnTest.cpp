#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/InnRecords.h"
#include "net/MessageBody.h"
#include "net/StartRes.h"
#include "tests/tools/test-server/DemoAccountFixture.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoInnAnswers : public DemoAccountFixture {};

TEST_F(DemoInnAnswers, TheInnsStartFindsTheAccountsSlotsWithNoGainTheInnClosedAndOneFreeUse) {
    const auto start = std::static_pointer_cast<StartRes>(Send(userSN, std::make_shared<StartReq>()).Res);
    const auto check = Send(userSN, std::make_shared<TrainingCheckTime1Req>());
    ASSERT_EQ(check.Result, 0);
    const auto slots = ProtocolCast<TrainingCheckTime1Res>(check.Res);
    ASSERT_TRUE(slots && slots->Training && slots->TrainingRent);
    ASSERT_EQ(slots->Training->size(), start->Training.size());
    for (std::size_t i = 0; i < slots->Training->size(); ++i) {
        EXPECT_EQ((*slots->Training)[i]->IsOpen, start->Training[i]->IsOpen);
        EXPECT_EQ((*slots->Training)[i]->AddExp, 0);
    }
    EXPECT_EQ(slots->TrainingRent->size(), start->TrainingRent.size());

    const auto inn = ProtocolCast<HouseGetRes>(Send(userSN, std::make_shared<HouseGetReq>()).Res);
    ASSERT_TRUE(inn && inn->House);
    EXPECT_EQ(inn->House->Level, 1);
    EXPECT_FALSE(inn->House->IsOpen);

    const auto buff = Send(userSN, std::make_shared<HouseBuffGetReq>());
    EXPECT_EQ(buff.Result, 0);
    const auto state = ProtocolCast<HouseBuffGetRes>(buff.Res);
    ASSERT_TRUE(state && state->HouseBuff);
    EXPECT_FALSE(state->HouseBuff->IsUsed);
    EXPECT_EQ(state->HouseBuff->UseCount, 1);
}

}  // namespace

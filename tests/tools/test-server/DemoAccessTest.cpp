/*
 * Checks whom the demo server lets in and what it does with input it cannot read. Requests go out
 * through the fixture's SendAs, or Exchange for raw bytes, and the tests read the result code of
 * the reply: -1043 for a wrong or absent token, -1034 for an unknown account, 99 for a used id or
 * an unreadable request. SetUp has already registered "demo-user", whose serial number, id and
 * token the tests start from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "net/AccountRecords.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/StoreRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

// The suite name becomes part of the state folder's name, which keeps these tests apart from other
// suites on the same fixture.
class DemoAccess : public DemoAccountFixture {};

TEST_F(DemoAccess, GameCallsNeedTheAccountsTokenAndAnUnknownAccountIsNotFound) {
    const auto game = [] { return std::make_shared<GachaCheckReq>(); };
    // Placeholders keep the rows short: sn 0 means the fixture's account, an empty token its real
    // token, and "-" no token. The third row is thus sent as userSN with an empty string.
    const struct {
        const char* what;
        std::int64_t sn;
        std::string token;
        int result;
    } cases[] = {
        {"the account's token", 0, "", 0},
        {"another token", 0, "not-the-token", -1043},
        {"no token", 0, "-", -1043},
        {"an unknown account", 4242, "", -1034},
    };
    for (const auto& c : cases) {
        const auto sn = c.sn ? c.sn : userSN;
        const auto with = c.token.empty() ? token : c.token == "-" ? std::string() : c.token;
        EXPECT_EQ(SendAs(sn, with, game()).Result, c.result) << c.what;
    }
    // The account-level calls carry no token.
    auto balance = std::make_shared<BalanceGetReq>();
    balance->UserID = userID;
    EXPECT_EQ(SendAs(userSN, "", balance).Result, 0);
}

TEST_F(DemoAccess, SignInChecksTheTokenAndRegistrationRefusesAUsedID) {
    // The first argument goes into AuthToken and the second into Token. The serial number is 0, so
    // the account is found by its UserID.
    const auto auth = [&](const std::string& serverToken, const std::string& idToken) {
        auto req = std::make_shared<Auth1Req>();
        req->UserID = userID;
        req->Token = idToken;
        req->AuthToken = serverToken;
        return SendAs(0, "", req).Result;
    };
    EXPECT_EQ(auth(token, "id-token"), 0);
    EXPECT_EQ(auth("stale", "id-token"), -1043);
    // The right server token is not enough; the id token must be there too.
    EXPECT_EQ(auth(token, ""), -1043);
    auto older = std::make_shared<AuthReq>();
    older->UserID = userID;
    // The older sign-in has one token field, and the server's token goes there.
    older->Token = token;
    EXPECT_EQ(SendAs(0, "", older).Result, 0);
    older->UserID = "nobody";
    EXPECT_EQ(SendAs(0, "", older).Result, -1034);

    auto again = std::make_shared<ReAuthReq>();
    again->UserID = userID;
    again->FBToken = "linked-id-token";
    const auto back = ProtocolCast<ReAuthRes>(SendAs(0, "", again).Res);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UserSN, userSN);
    // The device taking over gets a new token; the old one no longer signs in.
    EXPECT_NE(back->Token, token);
    // The serial number stays the same while the token changes, so the same call passes with the
    // new token and fails with the old one.
    EXPECT_EQ(SendAs(userSN, back->Token, std::make_shared<GachaCheckReq>()).Result, 0);
    EXPECT_EQ(SendAs(userSN, token, std::make_shared<GachaCheckReq>()).Result, -1043);
    EXPECT_EQ(auth(token, "id-token"), -1043);
    // The state file keeps neither token.
    std::ifstream file(folder / "accounts.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_EQ(text.find(back->Token), std::string::npos);

    auto twice = std::make_shared<UserRegist1Req>();
    twice->UserID = userID;
    twice->Token = "device-token";
    // SetUp took this id, so registering it again gives 99 and not a second account.
    EXPECT_EQ(SendAs(0, "", twice).Result, 99);
    // A registration without an id is accepted: the server makes up the id and gives a serial
    // number of its own.
    const auto guest = ProtocolCast<UserRegistRes>(SendAs(0, "", std::make_shared<UserRegistReq>()).Res);
    ASSERT_TRUE(guest);
    EXPECT_FALSE(guest->UserID.empty());
    EXPECT_NE(guest->UserSN, userSN);
}

TEST_F(DemoAccess, AnUnreadableRequestIsAnErrorAndARecordWithoutAUnionKeyIsTakenAsIs) {
    // Exchange also expects an OK gRPC status, so the error has to come back as a normal reply
    // body with a result in it.
    const auto garbage = Exchange("\x93\xff\x01 not a request");
    const auto res = DecodeBody<ProtocolRes>(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()));
    EXPECT_EQ(res.Result, 99);
    // The picture book's enemy and weapon calls reach the server with no record.
    EXPECT_EQ(Send(std::make_shared<LibraryEnemyGetReq>()).Result, 0);
    // Having no record does not exempt the call from the token check.
    EXPECT_EQ(SendAs(userSN, "stale", std::make_shared<LibraryEnemyUpReq>()).Result, -1043);
}

TEST_F(DemoAccess, AnUnreadableStateFileIsKeptAsideUnprintedAndTheServerStartsEmpty) {
    // The running server is stopped first, so that it cannot write over the broken file.
    server.reset();
    // The text breaks off before the token's value, which makes it invalid JSON, and holds a user
    // id that can be searched for in the output.
    const std::string broken = R"([{"UserID": "demo-user-secret", "Token": )";
    ReplaceFileText(folder / "accounts.json", broken);
    ::testing::internal::CaptureStderr();
    // The state is read while the server starts, so the capture has to be running by now.
    Restart();
    const auto printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("unreadable"), std::string::npos);
    EXPECT_EQ(printed.find("demo-user-secret"), std::string::npos);
    std::ifstream aside(folder / "accounts.json.unreadable");
    const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, broken);
    EXPECT_EQ(Send(std::make_shared<GachaCheckReq>()).Result, -1034) << "no account is known";
    // SetUp registered this same id, and it is free again because the server started without
    // accounts.
    EXPECT_NE(Register("demo-user").UserSN, 0);
}

}  // namespace

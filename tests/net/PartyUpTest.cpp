/*
 * These tests follow the list of changed parties in UserManager through Service::PartyUp. Marking
 * a party appends its serial number, PartyUp takes the list and sends the current records, and a
 * failed upload puts the numbers back for the next call. Holding the server's answers lets the
 * tests mark parties or start a second call while the first is still pending. The last test
 * applies the same idea to renaming, where the selected slot changes during the call.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "data/player/PlayerStateError.h"
#include "net/PartyUnitService.h"
#include "platform/rpc/StatusCode.h"
#include "tests/net/HomeCallFixture.h"

namespace {

using SNs = std::vector<std::int64_t>;

class PartyCalls : public HomeCallFixture {
  protected:
    // The serial numbers of the parties that the n-th PartyUp request carried.
    SNs SentParties(std::size_t n) const {
        // A result of {-1} means that the request was not sent, which keeps it apart from a
        // request with an empty list. A null party shows up as 0.
        SNs sent;
        const auto requests = server.RequestsOf<PartyUpReq>();
        if (n >= requests.size()) return {-1};
        for (const auto& party : requests[n]->Parties) sent.push_back(party ? party->PartySN : 0);
        return sent;
    }

    static void Mark(const SNs& parties) {
        for (const std::int64_t partySN : parties) UserManager::ChangePartySet(partySN);
    }
};

TEST_F(PartyCalls, PartyUpSendsTheMarkedPartiesAsTheyStandInMarkingOrder) {
    server.On<PartyUpReq>().Reply(0, PartyUpRes{});
    // The record is edited directly, and the request must carry this value: marking stores the
    // number, and the contents are read when the upload is built.
    UserManager::Parties[0]->Unit1 = 11;
    Mark({kPartyA, kPartyB, kPartyA});

    EXPECT_NE(Await(Service::PartyUp()), nullptr);
    // A party marked twice is sent twice, in marking order.
    EXPECT_EQ(SentParties(0), (SNs{kPartyA, kPartyB, kPartyA}));
    EXPECT_EQ(server.RequestsOf<PartyUpReq>()[0]->Parties[0]->Unit1, 11);
    EXPECT_TRUE(UserManager::ChangePartyList.empty());

    // With nothing marked, PartyUp still sends a request, with an empty list.
    EXPECT_NE(Await(Service::PartyUp()), nullptr);
    EXPECT_EQ(SentParties(1), SNs{});
}

// First scripts the answer to the first upload. Throws separates a failure that reaches the caller
// as an exception from one that gives a null result.
struct FailedUpload {
    std::string Name;
    std::function<void(GameTestServer::Script&)> First;
    bool Throws;
};

TEST_F(PartyCalls, AFailedUploadIsSentAgainByTheNextPartyUp) {
    const std::vector<FailedUpload> cases = {
        {"a failing result", [](GameTestServer::Script& s) { s.Reply(99); }, false},
        {"the rejected token", [](GameTestServer::Script& s) { s.Reply(-1043); }, false},
        {"a transport error", [](GameTestServer::Script& s) { s.Status(plat::rpc::StatusCode::Unavailable); }, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        auto& script = server.On<PartyUpReq>();
        cases[i].First(script);
        // Queued behind the failing answer, so the second PartyUp of the case succeeds.
        script.Reply(0, PartyUpRes{});
        Mark({kPartyA, kPartyB, kPartyA});

        bool threw = false;
        try {
            EXPECT_EQ(Await(Service::PartyUp()), nullptr);
        } catch (const std::exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, cases[i].Throws);
        EXPECT_EQ(UserManager::ChangePartyList, (SNs{kPartyA, kPartyB, kPartyA}));

        EXPECT_NE(Await(Service::PartyUp()), nullptr);
        // The recorded requests accumulate over the cases, two for each, so the repeated uploads
        // are at 1, 3 and 5.
        EXPECT_EQ(SentParties(2 * i + 1), (SNs{kPartyA, kPartyB, kPartyA}));
        EXPECT_TRUE(UserManager::ChangePartyList.empty());
        // The rejected token leaves the loading overlay in its authentication state, which would
        // affect the next case.
        if (loading->IsAuth()) FreshLoading();
    }
}

// The missing party 999 is noticed while the request is being built, and the marks stay as they
// were, including the valid one.
TEST_F(PartyCalls, AnUnheldPartyFailsPartyUpBeforeAnythingIsSent) {
    Mark({kPartyA, 999});
    EXPECT_THROW(Await(Service::PartyUp()), PlayerStateError);
    EXPECT_EQ(UserManager::ChangePartyList, (SNs{kPartyA, 999}));
    EXPECT_TRUE(server.RequestsOf<PartyUpReq>().empty());
}

TEST_F(PartyCalls, AnOverlappingPartyUpSendsOnlyThePartiesMarkedAfterTheFirstTookItsList) {
    server.On<PartyUpReq>().Reply(99).Reply(0, PartyUpRes{});
    server.Hold();
    Mark({kPartyA});
    auto first = Service::PartyUp();
    // Waiting for the request makes sure that the first call has taken its list before more
    // parties are marked.
    ASSERT_TRUE(server.WaitForRequests(1));
    Mark({kPartyB, kPartyC});
    auto second = Service::PartyUp();
    ASSERT_TRUE(server.WaitForRequests(2));
    server.Release();

    EXPECT_EQ(Await(first), nullptr);
    EXPECT_NE(Await(second), nullptr);
    EXPECT_EQ(SentParties(0), SNs{kPartyA});
    EXPECT_EQ(SentParties(1), (SNs{kPartyB, kPartyC}));
    // The first call fails and returns its own party, while the second call's success must not
    // clear or restore anything that it did not send.
    EXPECT_EQ(UserManager::ChangePartyList, SNs{kPartyA});
}

TEST_F(PartyCalls, APartyMarkedAgainWhileItsUploadFailsIsListedOnce) {
    server.On<PartyUpReq>().Reply(99);
    server.Hold();
    Mark({kPartyA, kPartyB});
    auto upload = Service::PartyUp();
    ASSERT_TRUE(server.WaitForRequests(1));
    Mark({kPartyC, kPartyA});
    server.Release();

    EXPECT_EQ(Await(upload), nullptr);
    // The failed list [A, B] goes back in front of the later marks [C, A], and the A among those
    // is dropped as already listed.
    EXPECT_EQ(UserManager::ChangePartyList, (SNs{kPartyA, kPartyB, kPartyC}));
}

TEST_F(PartyCalls, PartyNameChangeRenamesThePartySelectedWhenTheCallStarted) {
    server.On<PartyNameChangeReq>().Reply(0, PartyNameChangeRes{});
    server.Hold();
    UserManager::PartySelectSlot = 2;
    auto rename = Service::PartyNameChange("第三部隊");
    // Moving to another slot while the call is pending must not redirect the rename: slot 2 was
    // read at the start and stands for the third party.
    UserManager::PartySelectSlot = 0;
    ASSERT_TRUE(server.WaitForRequests(1));
    server.Release();

    EXPECT_NE(Await(rename), nullptr);
    const auto sent = server.RequestsOf<PartyNameChangeReq>().at(0);
    EXPECT_EQ(sent->PartySN, kPartyC);
    EXPECT_EQ(sent->Name, "第三部隊");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gacha/StoneAgeCheckPopup.h"
#include "platform/ui/Text.h"
#include "tests/gacha/StoneShopFixture.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

// The shop with no birth date known to the server.
class ShopCallFailures : public StoneShop {
  protected:
    void SetUp() override {
        StoneShop::SetUp();
        Products(false);
    }
    // 1991/7 entered and confirmed.
    void ConfirmBirthDate() {
        auto popup = AgePopup();
        ASSERT_TRUE(popup);
        popup->YearText->SetText("1991");
        popup->MonthText->SetText("7");
        Press(popup->Ok);
        auto confirmation = popup->GetTransform()->Find("AgePopUp(Clone)");
        ASSERT_TRUE(confirmation);
        Press(confirmation->GetChild(1)->GetChild(0)->GetGameObject()->GetComponent<plat::Button>());
        SettleCalls(*this);
    }
};

// The age question ignores what BirthUp answers and rebuilds the store and the shop: after a failure the
// server still knows no date, so the rebuilt shop asks again and takes the next answer.
TEST_F(ShopCallFailures, AFailedBirthDateRebuildsTheShopWhichAsksAgain) {
    std::size_t lists = 0;
    RunCallFailureTable({{"the birth date (BirthUp)",
                          [&] {
                              OpenShop();
                              lists = ProductListCalls();
                          },
                          [&]() -> GameTestServer::Script& { return server.On<BirthUpReq>(); },
                          [&] {
                              server.On<BirthUpReq>().Reply(0, BirthUpRes{});
                              Products(true);
                          },
                          [&] { ConfirmBirthDate(); }, [&] { return !AgePopup() && Rows() == 2; },
                          [&] {
                              // The store's products registered again, then the shop rebuilt; a fresh question.
                              const bool rebuilt = ProductListCalls() == lists + 2;
                              lists = ProductListCalls();
                              return rebuilt && AgePopup() && AgePopup()->Ok->Interactable() &&
                                     !AgePopup()->GetTransform()->Find("AgePopUp(Clone)");
                          }}},
                        Log(), [&] {
                            EXPECT_FALSE(PanelRaised()) << "the blocking panel stays up";
                            EXPECT_FALSE(OverlayShown()) << "the loading overlay stays up";
                            EXPECT_FALSE(connecting->IsShown()) << "the connecting overlay stays up";
                        });
}

}  // namespace

/*
 * Prepares the home scene for shop tests: it scripts the server's answers, registers the gacha
 * pages and supplies helpers to open the shop, find its popups and press its buttons. The answers
 * are scripted in SetUp because opening the home scene already asks for the product list.
 * OpenShop() fills the shop member, which the row and page helpers read, so it has to run before
 * them. After each test the log is searched for purchase data and the user id.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "gacha/GachaContent.h"
#include "gacha/IAPController.h"
#include "gacha/StoneAgeCheckPopup.h"
#include "gacha/StoneManager.h"
#include "net/AccountRecords.h"
#include "net/StoreRecords.h"
#include "platform/core/GameObject.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/store/HeadlessStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "shell/ShellContent.h"
#include "tests/support/StoreLedger.h"
#include "tests/support/shell/HomeSceneFixture.h"

// The home scene with the real shop page and store controller (no other feature). The server offers
// "stone_120" (100 paid + 20 free for 120) and "stone_610" (500 + 110 for 610) and knows the birth date
// unless a test says otherwise; the player holds 30 paid and 20 free stones.
class StoneShop : public HomeScene {
  protected:
    static inline const std::string kUserID = "u-7f3a9c-shop";
    static constexpr int kUserType = 2;

    void SetUp() override {
        HomeScene::SetUp();
        plat::EventSystem::CreateDefault();
        // Pages registered earlier are dropped first, so that the gacha pages are added to an
        // empty set.
        ShellContent::ClearPages();
        GachaContent::Register();
        UserManager::UserID = kUserID;
        UserManager::UserType = kUserType;
        UserManager::LastLogin = plat::DateTimeOffset::Now();
        Products(true);
        server.On<ProductCheckReq>().Reply(0, Order("ORD-0001"));
        server.On<BirthUpReq>().Reply(0, BirthUpRes{});
    }

    // Receipts and transaction ids are taken from the purchases the test really made. This runs
    // before the base TearDown, while the store and the log can still be read.
    void TearDown() override {
        std::vector<std::string> secrets;
        for (const auto& p : Store().Purchases()) {
            secrets.push_back(p.receipt);
            secrets.push_back(p.transactionId);
        }
        for (const auto& s : secrets) ExpectNoSecret(s);
        ExpectNoSecret(kUserID);
        HomeScene::TearDown();
    }

    void ExpectNoSecret(const std::string& secret) {
        // find() reports an empty string at position 0 of every line, so without this return each
        // log line would fail the check.
        if (secret.empty()) return;
        for (const auto& [level, line] : Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    static ProductCheckRes Order(std::string orderNo) {
        ProductCheckRes res;
        res.OrderNo = std::move(orderNo);
        return res;
    }
    // The amounts are the player's new totals, not what is added: 30 paid stones plus the 100
    // bought are answered as 130.
    static ProductChargeRes Charged(int realCash, int bonusCash) {
        ProductChargeRes res;
        res.RealCash = realCash;
        res.BonusCash = bonusCash;
        return res;
    }
    // isBirthDay tells the shop whether the birth date is known. With false, the shop asks for it.
    static ProductListGetRes ProductList(bool isBirthDay) {
        ProductListGetRes res;
        res.Products.push_back(std::make_shared<Product>(Product{"stone_120", "石120", 120, 120, 100, 20, false, 0}));
        res.Products.push_back(std::make_shared<Product>(Product{"stone_610", "石610", 610, 610, 500, 110, false, 0}));
        res.IsBirthDay = isBirthDay;
        return res;
    }
    // Replaces the answer for later requests. A shop that is already open notices it at its next
    // fetch.
    void Products(bool isBirthDay) { server.On<ProductListGetReq>().Reply(0, ProductList(isBirthDay)); }
    std::size_t ProductListCalls() const { return server.RequestsOf<ProductListGetReq>().size(); }

    // The home scene, then the shop page.
    void OpenShop() {
        OpenHome();
        Run(ui->StoneBuy());
        Settle();
        shop = StoneManager::Current();
        ASSERT_TRUE(shop);
    }
    void Settle() { AdvanceGameMs(600); }

    // Climbs three levels from the row container to the page root. The shop's popups hang under
    // that root, so a change in the page's nesting has to be followed here.
    plat::Ref<plat::Transform> ShopPage() const { return shop->_Content->Parent()->Parent()->Parent(); }
    plat::Ref<plat::GameObject> UnderPage(const std::string& name) const {
        auto found = ShopPage()->Find(name);
        return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
    }
    // The birth-date question the shop opens over its page.
    plat::Ref<StoneAgeCheckPopup> AgePopup() const {
        auto object = UnderPage("AgePopUp2(Clone)");
        return object ? object->GetComponent<StoneAgeCheckPopup>() : plat::Ref<StoneAgeCheckPopup>();
    }
    // The container holds nothing but rows, so its child count is the number of products shown.
    int Rows() const { return shop->_Content->ChildCount(); }
    plat::Ref<plat::Button> BuyButton(int row) const {
        return shop->_Content->GetChild(row)->Find("BuyButton")->GetGameObject()->GetComponent<plat::Button>();
    }
    // Fails when the button takes no press, then lets the started calls finish. A test that has to
    // look in between calls Click() directly.
    void Press(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
        Settle();
    }

    plat::testing::StoreLedger& Ledger() { return Store(); }
    plat::Ref<IAPController> Controller() const { return IAPController::Ensure(); }

    plat::Ref<StoneManager> shop;
};

/*
 * Checks which addresses may be handed to the system browser and how a mail address is put
 * together. Open answers whether it accepted an address, Opened lists the accepted ones in order,
 * and BuildMailto produces text that Open must accept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/SystemBrowser.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Browser : public plat::testing::EngineFixture {};

TEST_F(Browser, OpensWebStoreAndMailAddressesOnly) {
    struct Case {
        std::string url;
        bool opened;
    };
    // A permitted scheme is not enough: nothing after it, a space or a line feed also leads to
    // refusal.
    const std::vector<Case> cases = {
        {"https://twitter.com/vandrelis", true},
        {"http://example.com/terms", true},
        {"market://details?id=com.example.vandrelis", true},
        {"mailto:support@example.com?subject=a&body=b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"market://details?id=x\n--rm", false},
    };
    // Collects the accepted rows, so a refused address that still reached the list would break the
    // comparison.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SystemBrowser::Open(c.url), c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(SystemBrowser::Opened(), expected);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "refused an address with scheme \"javascript\""));
}

TEST_F(Browser, AMailAddressCarriesTheEncodedSubjectAndBodyWithLineFeeds) {
    auto mail =
        BuildMailto("support@example.com", "Vandrelisお問い合わせ：", "\n\nデバイス : Pixel 7\nユーザーID: -1\n");
    // Text is encoded byte by byte from UTF-8, so お becomes %E3%81%8A. Spaces become %20 and line
    // feeds %0A.
    EXPECT_EQ(mail,
              "mailto:support@example.com"
              "?subject=Vandrelis%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B%EF%BC%9A"
              "&body=%0A%0A%E3%83%87%E3%83%90%E3%82%A4%E3%82%B9%20%3A%20Pixel%207%0A"
              "%E3%83%A6%E3%83%BC%E3%82%B6%E3%83%BCID%3A%20-1%0A");
    EXPECT_TRUE(SystemBrowser::Open(mail));
    EXPECT_EQ(SystemBrowser::Opened().back(), mail);
}

}  // namespace

/*
 * Checks URL parsing, redirect resolution and image header reading against tables of input and
 * expected result, where std::nullopt marks input that must be refused. Each loop names its row
 * through SCOPED_TRACE, so a failure shows which input broke. Accepted addresses are compared by
 * origin and target, the origin with its port written out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/ImageSize.h"
#include "platform/http/Url.h"
#include "tests/support/content/TestImages.h"

using namespace plat::http;

namespace {

TEST(Url, OnlyHttpAndHttpsAddressesWithAHostParse) {
    struct Case {
        std::string text;
        std::optional<std::string> origin;
        std::string target;
    };
    // An accepted address gets a lower-case scheme and host and its default port, keeps the case
    // of its path and loses its fragment; a query straight after the host gets the target /?q.
    // Ports 0 and 65536 are both out of range. The row with a zero byte passes its length, since a
    // plain literal would stop there and leave a valid address.
    const std::vector<Case> cases = {
        {"http://example.com", "http://example.com:80", "/"},
        {"HTTPS://News.Example.com/api/News/1?x=1#top", "https://news.example.com:443", "/api/News/1?x=1"},
        {"http://127.0.0.1:8080/a/b", "http://127.0.0.1:8080", "/a/b"},
        {"http://[::1]:9000/", "http://[::1]:9000", "/"},
        {"http://host?q", "http://host:80", "/?q"},
        {"javascript:alert(1)", std::nullopt, ""},
        {"file:///etc/passwd", std::nullopt, ""},
        {"mailto:a@b.c", std::nullopt, ""},
        {"http:/x", std::nullopt, ""},
        {"http://", std::nullopt, ""},
        {"http://user:pw@host/", std::nullopt, ""},
        {"http://host:0/", std::nullopt, ""},
        {"http://host:65536/", std::nullopt, ""},
        {"http://host:8o/", std::nullopt, ""},
        {"http://ho st/", std::nullopt, ""},
        {"http://host/\r\nX: y", std::nullopt, ""},
        {"http://host\\evil/", std::nullopt, ""},
        {std::string("http://host/\0x", 15), std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = ParseUrl(c.text);
        // IsAllowedUrl and ParseUrl must accept the same rows. The ASSERT below ends the whole
        // test on a mismatch, before the optional is read.
        EXPECT_EQ(IsAllowedUrl(c.text), c.origin.has_value());
        ASSERT_EQ(url.has_value(), c.origin.has_value());
        if (url) {
            EXPECT_EQ(url->Origin(), *c.origin);
            EXPECT_EQ(url->target, c.target);
        }
    }
}

TEST(Url, TheLogFormDropsTheQuery) {
    EXPECT_EQ(ParseUrl("https://id.example.com/v1/token?key=secret")->ForLog(), "https://id.example.com:443/v1/token");
}

TEST(Url, RedirectLocationsResolveAgainstTheAddressThatAnswered) {
    auto base = *ParseUrl("http://a.example/dir/page?x=1");
    struct Case {
        std::string location;
        std::optional<std::string> to;
    };
    // The base path is /dir/page, so "other" replaces its last segment, "../up/./x" climbs to
    // /up/x, and climbing past the root stops there. A lone query keeps the path and replaces the
    // old query. Two leading slashes keep only the scheme.
    const std::vector<Case> cases = {
        {"https://b.example/p", "https://b.example:443/p"},
        {"//c.example/q", "http://c.example:80/q"},
        {"/root#frag", "http://a.example:80/root"},
        {"other", "http://a.example:80/dir/other"},
        {"../up/./x", "http://a.example:80/up/x"},
        {"../../../top", "http://a.example:80/top"},
        {"?y=2", "http://a.example:80/dir/page?y=2"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        auto next = ResolveLocation(base, c.location);
        ASSERT_EQ(next.has_value(), c.to.has_value());
        if (next) {
            EXPECT_EQ(next->Origin() + next->target, *c.to);
        }
    }
}

TEST(ImageSize, ComesFromThePngOrJpegHeaderAndNothingElse) {
    using plat::testing::MakeJpeg;
    using plat::testing::MakePng;
    std::string sofAfterScan = MakeJpeg(8, 8);
    // Puts an empty scan segment right after the two-byte start marker, ahead of the frame header.
    // The explicit length of 4 keeps the zero byte in the string.
    sofAfterScan.insert(2, std::string("\xFF\xDA\x00\x02", 4));
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ImageSize> size;
    };
    // Cutting the PNG at 20 bytes leaves its width but not its height. The fill-byte row adds an
    // extra 0xFF before the first marker, which JPEG allows.
    const std::vector<Case> cases = {
        {"png", MakePng(320, 180), ImageSize{320, 180}},
        {"jpeg", MakeJpeg(1024, 768), ImageSize{1024, 768}},
        {"jpeg with fill bytes", "\xFF\xD8\xFF" + MakeJpeg(5, 7).substr(2), ImageSize{5, 7}},
        {"png cut in its header", MakePng(320, 180).substr(0, 20), std::nullopt},
        {"jpeg cut in its frame header", MakeJpeg(9, 9).substr(0, 26), std::nullopt},
        {"jpeg scan before any frame", sofAfterScan, std::nullopt},
        {"zero width", MakePng(0, 10), std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadImageSize(c.bytes), c.size);
    }
}

}  // namespace

/*
 * Signs a set of claims into three parts joined by dots, then checks that the token opens to the
 * same claims under its key and that each altered or foreign token is refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/auth/IdToken.h"

namespace plat::auth {
namespace {

// Fills the whole key with one byte, so KeyOf(7) and KeyOf(8) are certain to differ.
storage::SaveKey KeyOf(uint8_t fill) {
    std::array<uint8_t, storage::SaveKey::kSize> bytes{};
    bytes.fill(fill);
    return storage::SaveKey(bytes);
}

TEST(IdToken, OpensOnlyUnderItsKeyAndUntouched) {
    auto key = KeyOf(7);
    nlohmann::json claims{{"iss", "identity-emulator"}, {"sub", "account-1"}, {"providers", {"google.com"}}};
    auto token = IdToken::Sign(key, claims);
    ASSERT_EQ(IdToken::Verify(key, token), claims);

    auto dot = token.find('.');
    auto last = token.rfind('.');
    std::string swappedClaims = token;
    swappedClaims.replace(dot + 1, last - dot - 1,
                          IdToken::Sign(key, {{"sub", "account-2"}}).substr(dot + 1, last - dot - 1));
    std::string flipped = token;
    // Picks a letter that differs from the present one. The place is near the start of the mac
    // because the last base64 character can carry unused bits, where a change might decode to the
    // same bytes.
    flipped[last + 3] = flipped[last + 3] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string token;
    } cases[] = {
        {"another key", IdToken::Sign(KeyOf(8), claims)},
        {"claims of another token", swappedClaims},
        {"a changed mac", flipped},
        {"no mac", token.substr(0, last)},
        {"an extra part", token + ".x"},
        {"empty", ""},
        {"not base64", "a$b.c$d.e$f"},
    };
    for (auto& c : cases) EXPECT_FALSE(IdToken::Verify(key, c.token)) << c.what;
}

}  // namespace
}  // namespace plat::auth

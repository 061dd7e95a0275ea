/*
 * Checks random nonces for length, alphabet and spread, and the SHA-256 text form against known
 * digests. The last test joins the two by hashing a fresh nonce.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/auth/Nonce.h"

namespace plat::auth {
namespace {

TEST(Nonce, HasTheAskedLengthFromTheAlphabetOnly) {
    // The game's own set leaves out the upper-case W.
    constexpr std::string_view kWithoutW = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    struct Case {
        int length;
        std::string_view alphabet;
        size_t expected;
    } cases[] = {
        {-5, kNonceAlphabet, 0},  {0, kNonceAlphabet, 0}, {1, kNonceAlphabet, 1},
        {32, kNonceAlphabet, 32}, {43, kWithoutW, 43},    {500, "ab", 500},
    };
    // A negative length acts like zero and gives an empty nonce, which also passes the alphabet
    // check because there is no character to find.
    for (auto& c : cases) {
        auto nonce = GenerateNonce(c.length, c.alphabet);
        EXPECT_EQ(nonce.size(), c.expected) << c.length;
        EXPECT_EQ(nonce.find_first_not_of(c.alphabet), std::string::npos) << nonce;
    }
}

TEST(Nonce, DrawsEveryCharacterAndNeverRepeatsALongNonce) {
    std::set<char> seen;
    // Twenty nonces of 256 make 5120 draws. With an alphabet of about 64 characters, a missing one
    // points to the generator and not to chance.
    for (int i = 0; i < 20; ++i)
        for (char c : GenerateNonce(256)) seen.insert(c);
    EXPECT_EQ(seen.size(), kNonceAlphabet.size());
    EXPECT_NE(GenerateNonce(32), GenerateNonce(32));
}

TEST(Nonce, Sha256IsLowerCaseHexOfTheUtf8Bytes) {
    // The 56-byte text needs a second hash block, since 56 bytes plus at least 9 of padding exceed
    // 64. The Japanese text takes three bytes per character, so hashing anything but its UTF-8
    // bytes gives another digest.
    struct Case {
        std::string_view text;
        std::string_view digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"ヴァンドレリス", "aea053360dbceabf10bca834806f490f01e0db97f11cb2811a703d1ef170a9b1"},
    };
    for (auto& c : cases) EXPECT_EQ(Sha256Hex(c.text), c.digest) << c.text;
    auto digest = Sha256Hex(GenerateNonce(32));
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace plat::auth

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words a player or party name may not contain. A name is refused when any listed word occurs anywhere
// in it, character for character: no folding of case, width or kana, and no pattern syntax, so a
// word holding "(", "*" or "." is matched as written. One pass over the name finds every word
// (an Aho-Corasick automaton over the UTF-8 bytes, which for valid text is the same as matching
// UTF-16 code units).
class ForbiddenWords {
  public:
    static constexpr std::size_t kMinLength = 1;  // UTF-16 code units
    static constexpr std::size_t kMaxLength = 20;

    // The list as it is written down: the words joined by "|", one line. A word shorter or longer
    // than the limits is left out with one warning: an empty one would refuse every name.
    static ForbiddenWords Parse(std::string_view list);
    explicit ForbiddenWords(const std::vector<std::string>& words);

    // The lists the client ships, built once: the player name's and the party name's.
    static const ForbiddenWords& Shipped();
    static const ForbiddenWords& ShippedPartyNames();

    bool Matches(std::string_view name) const;
    std::size_t Count() const { return count_; }

  private:
    struct Node {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> next;  // sorted by byte
        std::uint32_t fail = 0;
        bool ends = false;  // a word ends here or at one of its suffixes
    };

    std::uint32_t Child(std::uint32_t node, std::uint8_t byte) const;
    void Add(std::string_view word);
    void Link();

    std::vector<Node> nodes_;
    std::size_t count_ = 0;
};

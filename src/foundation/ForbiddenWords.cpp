/*
 * Builds a byte trie from the words, then links it so that a name is checked in one forward pass.
 * Parse splits and filters the text, the constructor adds every word and only then links, and
 * matching afterwards only reads. Nodes refer to each other by index into one vector, with the
 * root at 0.
 */
#include "foundation/ForbiddenWords.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

#include "platform/format/Text.h"
#include "platform/log/Log.h"

// The shipped lists' texts, built in from assets/words/.
std::string_view ShippedForbiddenWordsList();
std::string_view ShippedPartyForbiddenWordsList();

ForbiddenWords ForbiddenWords::Parse(std::string_view list) {
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r')) list.remove_suffix(1);
    std::vector<std::string> words;
    std::size_t skipped = 0;
    // The last word has no bar after it, so the loop ends only after handling it. "a||b" gives
    // "a", "" and "b", and the empty one is counted as skipped; an empty list also counts one
    // skip.
    while (true) {
        const auto bar = list.find('|');
        const auto word = list.substr(0, bar);
        const auto length = plat::format::Utf16Length(word);
        if (length < kMinLength || length > kMaxLength) {
            ++skipped;
        } else {
            words.emplace_back(word);
        }
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    if (skipped > 0)
        plat::log::Warning(fmt::format("ForbiddenWords: left out {} words outside {} to {} characters", skipped,
                                       kMinLength, kMaxLength));
    return ForbiddenWords(words);
}

ForbiddenWords::ForbiddenWords(const std::vector<std::string>& words) : nodes_(1) {
    for (const auto& word : words) Add(word);
    Link();
}

const ForbiddenWords& ForbiddenWords::Shipped() {
    static const ForbiddenWords shipped = Parse(ShippedForbiddenWordsList());
    return shipped;
}

const ForbiddenWords& ForbiddenWords::ShippedPartyNames() {
    static const ForbiddenWords shipped = Parse(ShippedPartyForbiddenWordsList());
    return shipped;
}

// Zero can mean "no such edge" because the root is never anyone's child.
std::uint32_t ForbiddenWords::Child(std::uint32_t node, std::uint8_t byte) const {
    const auto& next = nodes_[node].next;
    const auto it = std::lower_bound(next.begin(), next.end(), byte,
                                     [](const auto& edge, std::uint8_t b) { return edge.first < b; });
    return it != next.end() && it->first == byte ? it->second : 0;
}

void ForbiddenWords::Add(std::string_view word) {
    if (word.empty()) return;
    std::uint32_t node = 0;
    for (const char c : word) {
        const auto byte = static_cast<std::uint8_t>(c);
        std::uint32_t child = Child(node, byte);
        if (child == 0) {
            child = static_cast<std::uint32_t>(nodes_.size());
            nodes_.emplace_back();
            // Taken only after emplace_back, which may move the nodes and would leave an earlier
            // reference dangling.
            auto& next = nodes_[node].next;
            const auto at = std::lower_bound(next.begin(), next.end(), byte,
                                             [](const auto& edge, std::uint8_t b) { return edge.first < b; });
            next.insert(at, {byte, child});
        }
        node = child;
    }
    // A repeated word ends at a node already marked, so it counts once. This holds only before
    // Link, which also marks nodes for their suffixes.
    if (!nodes_[node].ends) ++count_;
    nodes_[node].ends = true;
}

// Breadth first, so every node's failure target is linked before the node's children need it.
void ForbiddenWords::Link() {
    std::deque<std::uint32_t> queue;
    // First-level nodes keep the root as their failure target; the search below would find the
    // node itself and make Matches loop forever.
    for (const auto& [byte, child] : nodes_[0].next) queue.push_back(child);
    while (!queue.empty()) {
        const auto node = queue.front();
        queue.pop_front();
        for (const auto& [byte, child] : nodes_[node].next) {
            std::uint32_t fail = nodes_[node].fail;
            while (fail != 0 && Child(fail, byte) == 0) fail = nodes_[fail].fail;
            const auto target = Child(fail, byte);
            nodes_[child].fail = target;
            // With "abc" and "b", the node for "ab" fails to the node for "b" and inherits its end
            // mark, so the name "ab" is refused there.
            nodes_[child].ends = nodes_[child].ends || nodes_[target].ends;
            queue.push_back(child);
        }
    }
}

bool ForbiddenWords::Matches(std::string_view name) const {
    std::uint32_t node = 0;
    for (const char c : name) {
        const auto byte = static_cast<std::uint8_t>(c);
        while (node != 0 && Child(node, byte) == 0) node = nodes_[node].fail;
        // At the root an unmatched byte gives 0 again, so the scan simply goes on with the next
        // byte.
        node = Child(node, byte);
        if (nodes_[node].ends) return true;
    }
    return false;
}

#include "platform/tween/TextTyping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat::detail {
namespace {

constexpr std::array<std::string_view, 6> kTags{"b", "i", "size", "color", "material", "quad"};

// The length of a markup tag starting at `at`, or 0 when no tag starts there.
size_t TagLength(std::string_view text, size_t at) {
    if (text[at] != '<') return 0;
    size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(at + 1, close - at - 1);
    if (!body.empty() && body.front() == '/') body.remove_prefix(1);
    std::string_view name = body.substr(0, body.find_first_of("= "));
    for (auto tag : kTags)
        if (name == tag) return close - at + 1;
    return 0;
}

size_t CodePointLength(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size() - at);
}

// Walks a text as tags and characters.
class Walker {
  public:
    Walker(std::string_view text, bool richText) : text_(text), rich_(richText) {}
    bool Done() const { return at_ >= text_.size(); }
    size_t At() const { return at_; }
    // The next tag's length, 0 when a character comes next.
    size_t Tag() const { return rich_ && !Done() ? TagLength(text_, at_) : 0; }
    void Skip(size_t n) { at_ += n; }
    void SkipCharacter() { at_ += CodePointLength(text_, at_); }

  private:
    std::string_view text_;
    bool rich_;
    size_t at_ = 0;
};

}  // namespace

int TypedLength(std::string_view text, bool richText) {
    Walker w(text, richText);
    int n = 0;
    while (!w.Done()) {
        if (size_t tag = w.Tag()) {
            w.Skip(tag);
            continue;
        }
        w.SkipCharacter();
        ++n;
    }
    return n;
}

std::string TypedText(std::string_view from, std::string_view to, float progress, bool richText) {
    if (progress >= 1) return std::string(to);
    float total = static_cast<float>(TypedLength(to, richText));
    int shown = progress > 0 ? static_cast<int>(std::floor(progress * total)) : 0;

    // The target up to its shown characters, with the tags that follow them (a closing tag).
    Walker t(to, richText);
    for (int n = 0; !t.Done();) {
        if (size_t tag = t.Tag()) {
            t.Skip(tag);
            continue;
        }
        if (n == shown) break;
        t.SkipCharacter();
        ++n;
    }
    std::string text(to.substr(0, t.At()));

    // The old text past the same number of characters.
    Walker f(from, richText);
    for (int n = 0; n < shown && !f.Done();) {
        if (size_t tag = f.Tag()) {
            f.Skip(tag);
            continue;
        }
        f.SkipCharacter();
        ++n;
    }
    text.append(from.substr(f.At()));
    return text;
}

}  // namespace plat::detail

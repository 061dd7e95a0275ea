#pragma once

#include <string>
#include <string_view>

namespace plat::detail {

// What a typing tween shows at progress p in [0, 1]: the first ⌊p·N⌋ characters of `to` (N its
// characters), then whatever of `from` lies beyond that many characters. Characters are code
// points; with rich text, markup tags (<b>, <i>, <size=..>, <color=..>, <material=..>, <quad..>
// and their closings) are copied whole and count as no characters. Exactly `to` at 1.
std::string TypedText(std::string_view from, std::string_view to, float progress, bool richText);

// The characters of a text as TypedText counts them.
int TypedLength(std::string_view text, bool richText);

}  // namespace plat::detail

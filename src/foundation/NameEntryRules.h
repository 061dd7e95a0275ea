#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules shared by the name fields (player and party): what counts as a blank name, and the
// repair of text that the on-screen keyboard entered twice. Lengths and indices are UTF-16 code
// units.
class NameEntryRules {
  public:
    NameEntryRules() = delete;

    // Empty, or white space only.
    static bool IsBlank(std::string_view text);

    // The field's text once a doubled run is undone, or nothing when it stays. recorded is the
    // text of the frame before, tpos its length and pos the anchor recorded with it. A span that
    // would leave the text or cut a surrogate pair leaves the text as it is.
    static std::optional<std::string> Repaired(std::string_view text, std::string_view recorded, int tpos, int pos);
};

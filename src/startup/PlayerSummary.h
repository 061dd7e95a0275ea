#pragma once

#include <string>

// A few lines about the signed-in player for the console: name, rank, coins and stones, what is held and how
// far the quests have come. Never the token, the user id or a serial number.
std::string PlayerSummary();

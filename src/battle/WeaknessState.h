#pragma once

#include <cstdint>

// The element matchup of an attacker against a defender.
enum class WeaknessState : int32_t {
    None = 0,    // an element out of range, or a direction nobody answers
    Weak = 1,    // same element, or the defender is the fourth kind
    Normal = 2,  // the defender's element beats the attacker's
    Good = 3,    // the attacker's element beats the defender's
    Hyper = 4,   // the attacker is the fourth kind
};

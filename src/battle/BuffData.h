#pragma once

#include <cstdint>

// One active buff on a combatant. Combatants hold their buffs by shared handle, so the buff rules can count
// one down or refresh it in place while the combatant's collection keeps the same entry.
struct BuffData {
    static constexpr int32_t kKeepTimed = 1;
    static constexpr int32_t kKeepPermanent = 3;

    int32_t AbilityID = 0;
    int32_t Category = 0;
    float Value = 0.0f;
    // Floats: the value-carrying unit add stores a caller's float here.
    float Arg1 = 0.0f;
    float Arg2 = 0.0f;
    float Arg3 = 0.0f;
    float Arg4 = 0.0f;
    int32_t KeepType = 0;  // 1 timed, 3 permanent
    float Time = 0.0f;     // seconds left of a timed buff
    int32_t Count = 0;     // charges left of a count-limited buff
    bool IsOn = false;
};

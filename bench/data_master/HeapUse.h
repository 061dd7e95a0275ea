#pragma once

#include <cstdint>

// Bytes held through operator new by this process while counting is on, and the highest value
// since the last reset. Off, allocations cost what they cost without it.
struct HeapUse {
    static void SetCounting(bool on);
    static int64_t Current();
    static int64_t Peak();
    static void ResetPeak();
};

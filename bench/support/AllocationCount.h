#pragma once

#include <cstdint>

// Heap allocations made through operator new by this process so far.
std::int64_t AllocationCount();

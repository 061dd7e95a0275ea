#pragma once

// The party's tables moved to the shared battle fixtures, where the benchmarks reach them too.
#include "tests/support/battle/PartyTables.h"

#pragma once

#include <functional>

#include "platform/device/DateTime.h"

// The server's current time as the tables that compare with it (the gacha periods) read it. The
// network layer, which keeps the server clock, sets the source; until then the device clock stands
// in. Main thread only.
class ServerClock {
  public:
    static void SetSource(std::function<plat::DateTime()> now);
    static plat::DateTime Now();
};

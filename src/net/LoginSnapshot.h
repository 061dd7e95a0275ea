#pragma once

#include "net/StartRes.h"

// The title's fill of the player-state store from the login snapshot.
class LoginSnapshot {
  public:
    // Stores every part of the snapshot into UserManager in the title's order; the store takes the snapshot's
    // lists and records as its own, so the snapshot is left emptied. A broken part never stops the sign-in:
    // null entries of a list are dropped, a missing record is kept as an empty one, a nil or unreadable
    // picture-book blob gives no entries, and a progress flag named twice keeps its first value; each is
    // logged once, naming the part and never a value.
    static void Store(StartRes& snapshot);
};

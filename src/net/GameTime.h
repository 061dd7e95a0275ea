#pragma once

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/device/DateTime.h"

// The server's clock: read once at sign-in, then advanced by the device's real elapsed time (unscaled,
// so a faster battle does not make it run faster). It has no start-up of its own and sits on the object
// that holds GameService. While it lives the master tables read the server time through it.
class GameTime : public SingletonManager<GameTime> {
  public:
    // The server's time at the last synchronisation, in the device's zone.
    plat::DateTime serverTime;
    // The real time since start-up at the last synchronisation, in seconds.
    float startTime = 0;

    // The current server time in the device's zone.
    plat::DateTime Now() const;
    // Reads the server time; fails, leaving the clock as it was, when it cannot be read.
    plat::Task<> Init();
    void SetServerTime(plat::DateTime date);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

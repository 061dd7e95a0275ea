#pragma once

#include <cstdint>

#include "platform/engine/EngineConfig.h"

namespace plat {

class Engine {
  public:
    // Wires the frame phases and the device settings; throws InvalidOperationError when running.
    static void Start(EngineConfig config);
    // OnApplicationQuit, then every scene and persistent object is destroyed (OnDisable,
    // OnDestroy), then the remaining coroutine frames; last, workers are joined.
    static void Stop();
    static bool IsRunning();
    static const EngineConfig& Config();

    // Real-time mode: runs frames until Application::Quit() or SIGINT.
    static void RunRealtime();

    // Virtual mode: moves the wall clock so that it reads utcTicks now.
    static void SetWallClockUtcTicks(int64_t utcTicks);
    static int64_t WallClockUtcTicks();

    // An application pause or resume, delivered to components in the next Input phase.
    static void QueueApplicationPause(bool paused);
};

}  // namespace plat

#pragma once

#include <cstdint>

namespace plat {

// Which clock a wait follows: game time runs under the time scale, real time does not.
enum class TimeBase { Game, Real };

// The frame clocks. Both count microseconds from engine start; they move only in the Clock phase.
class Time {
  public:
    static float DeltaTime();             // game seconds of this frame
    static float UnscaledDeltaTime();     // real seconds of this frame
    static float GameTime();              // game seconds since start
    static float RealtimeSinceStartup();  // real seconds since start
    static int64_t GameMicros();
    static int64_t RealMicros();
    static int64_t Micros(TimeBase base) { return base == TimeBase::Game ? GameMicros() : RealMicros(); }
    static int64_t DeltaGameMicros();
    static int64_t DeltaRealMicros();
    static int64_t FrameCount();

    static float TimeScale();
    // Takes effect from the next frame; negative values count as 0.
    static void SetTimeScale(float scale);

    // Engine side: one Clock phase, and a fresh start.
    static void Advance(int64_t realStepMicros);
    static void Reset();
};

}  // namespace plat

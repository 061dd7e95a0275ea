/*
 * Holds the frame counter and the real and game clocks in one global, moved by Advance and read by
 * everything else. Totals stay in whole microseconds; the float getters convert to seconds on each
 * read, so rounding never accumulates there.
 */
#include "platform/time/Time.h"

#include <cmath>

namespace plat {
namespace {

struct Clocks {
    int64_t frame = 0;
    int64_t real = 0;
    int64_t game = 0;
    int64_t dReal = 0;
    int64_t dGame = 0;
    float scale = 1;
};

Clocks g_clocks;

}  // namespace

float Time::DeltaTime() {
    return static_cast<float>(g_clocks.dGame / 1e6);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(g_clocks.dReal / 1e6);
}
float Time::GameTime() {
    return static_cast<float>(g_clocks.game / 1e6);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(g_clocks.real / 1e6);
}
int64_t Time::GameMicros() {
    return g_clocks.game;
}
int64_t Time::RealMicros() {
    return g_clocks.real;
}
int64_t Time::DeltaGameMicros() {
    return g_clocks.dGame;
}
int64_t Time::DeltaRealMicros() {
    return g_clocks.dReal;
}
int64_t Time::FrameCount() {
    return g_clocks.frame;
}
float Time::TimeScale() {
    return g_clocks.scale;
}

void Time::SetTimeScale(float scale) {
    // NaN and infinity also become 0, which stops game time while real time runs on.
    g_clocks.scale = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
}

void Time::Advance(int64_t realStepMicros) {
    if (realStepMicros < 0) realStepMicros = 0;
    g_clocks.frame += 1;
    g_clocks.dReal = realStepMicros;
    // Rounded to whole microseconds: a step of 10000 at scale 0.25 adds 2500 to game time and
    // 10000 to real time.
    g_clocks.dGame = std::llround(static_cast<double>(realStepMicros) * g_clocks.scale);
    g_clocks.real += g_clocks.dReal;
    g_clocks.game += g_clocks.dGame;
}

void Time::Reset() {
    g_clocks = Clocks{};
}

}  // namespace plat

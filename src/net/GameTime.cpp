/*
 * Keeps server time as a base instant plus the real seconds elapsed since it was taken, and serves
 * it to the master tables. The base and its start mark are always set together, since Now()
 * combines them.
 */
#include "net/GameTime.h"

#include "data/master/ServerClock.h"
#include "net/FrameRecords.h"
#include "net/Service.h"
#include "platform/base/Error.h"
#include "platform/core/Ref.h"
#include "platform/time/Time.h"

namespace {

// The clock the master tables read, while it lives.
plat::Ref<GameTime>& ClockSource() {
    static plat::Ref<GameTime> source;
    return source;
}

}  // namespace

plat::DateTime GameTime::Now() const {
    const float elapsed = plat::Time::RealtimeSinceStartup() - startTime;
    // With startTime 12.5 and a reading of 15.0, this adds 2500 ms to the base.
    return serverTime.AddMilliseconds(static_cast<double>(elapsed) * 1000.0);
}

plat::Task<> GameTime::Init() {
    auto res = co_await Service::ServerTimeGet();
    if (!res) throw plat::InvalidOperationError("the server time could not be read");
    serverTime = res->Date.ToLocalTime();
    startTime = plat::Time::RealtimeSinceStartup();
}

void GameTime::SetServerTime(plat::DateTime date) {
    serverTime = date.ToLocalTime();
    startTime = plat::Time::RealtimeSinceStartup();
}

void GameTime::Awake() {
    SingletonManager<GameTime>::Awake();
    if (Instance().Get() != this) return;
    ClockSource() = plat::Ref<GameTime>(this);
    ServerClock::SetSource([] {
        const auto& clock = ClockSource();
        return clock ? clock->Now() : plat::DateTime::Now();
    });
}

void GameTime::OnDestroy() {
    // A duplicate never became the source, so its destruction must leave the live clock installed.
    if (ClockSource().Get() != this) return;
    ClockSource() = {};
    ServerClock::SetSource(nullptr);
}

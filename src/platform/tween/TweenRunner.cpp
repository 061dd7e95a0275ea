/*
 * Keeps the tweens that play on their own and ticks them once per phase. New ones wait in pending
 * until RunPhase moves them to active, so a tween made by a callback first ticks in the next
 * phase. Killed or nested tweens stay listed until Compact drops them, which must not happen
 * during the loop.
 */
#include "platform/tween/TweenRunner.h"

#include <cassert>
#include <exception>
#include <utility>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/log/Unhandled.h"
#include "platform/time/Time.h"

namespace plat::detail {
namespace {

constexpr uint32_t kFirstSeed = 0x5EED7000u;

struct Registry {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> pending;
    uint32_t nextSeed = kFirstSeed;
    uint64_t leftAtCompact = 0;
    bool running = false;
};

Registry g_tweens;

bool Finished(const std::shared_ptr<TweenCore>& t) {
    // A completed tween without auto-kill is not finished and stays listed.
    return t->IsKilled() || t->IsNested();
}

void Compact() {
    // Read before erasing, so a kill set off by destroying a tween still calls for another pass.
    g_tweens.leftAtCompact = TweenCore::LeftCount();
    std::erase_if(g_tweens.active, Finished);
    std::erase_if(g_tweens.pending, Finished);
}

}  // namespace

void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    assert(MainThread::IsCurrent() && "tweens are made on the main thread");
    g_tweens.pending.push_back(std::move(tween));
}

void TweenRunner::RunPhase() {
    auto& r = g_tweens;
    for (auto& t : r.pending) r.active.push_back(std::move(t));
    r.pending.clear();
    r.running = true;
    // The list only changes after the loop: callbacks may add tweens (they go to pending) or kill any.
    const size_t count = r.active.size();
    // Stays valid because nothing resizes active while running is set.
    const std::shared_ptr<TweenCore>* const items = r.active.data();
    const int64_t gameDelta = Time::DeltaGameMicros();
    const int64_t realDelta = Time::DeltaRealMicros();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = items[i].get();
        try {
            tween->Tick(gameDelta, realDelta);
        } catch (...) {
            log::Unhandled("Tween.Update", std::current_exception());
            // Killed without completing, so it does not throw again next frame.
            tween->Kill(false);
        }
    }
    r.running = false;
    if (TweenCore::LeftCount() != r.leftAtCompact) Compact();
}

int TweenRunner::KillAll(bool complete) {
    auto& r = g_tweens;
    // A copy, since completion callbacks may add tweens to pending; those are not killed here.
    std::vector<std::shared_ptr<TweenCore>> all = r.active;
    all.insert(all.end(), r.pending.begin(), r.pending.end());
    int killed = 0;
    for (auto& t : all) {
        if (Finished(t)) continue;
        t->Kill(complete);
        ++killed;
    }
    if (!r.running) Compact();
    return killed;
}

void TweenRunner::ClearCache() {
    // Shrinking would move the array the loop is reading.
    if (g_tweens.running) return;
    Compact();
    g_tweens.active.shrink_to_fit();
    g_tweens.pending.shrink_to_fit();
}

uint32_t TweenRunner::NextSeed() {
    return g_tweens.nextSeed++;
}

void TweenRunner::Reset() {
    // Outside handles may outlive the registry, so their tweens are killed before it is replaced.
    // The seeds then start over.
    KillAll(false);
    g_tweens = Registry{};
}

}  // namespace plat::detail

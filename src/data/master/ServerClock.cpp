/*
 * Keeps one replaceable time source, asked anew on each Now; setting an empty function brings back
 * the device clock.
 */
#include "data/master/ServerClock.h"

#include <utility>

namespace {

std::function<plat::DateTime()>& Source() {
    static std::function<plat::DateTime()> source;
    return source;
}

}  // namespace

void ServerClock::SetSource(std::function<plat::DateTime()> now) {
    Source() = std::move(now);
}

plat::DateTime ServerClock::Now() {
    return Source() ? Source()() : plat::DateTime::Now();
}

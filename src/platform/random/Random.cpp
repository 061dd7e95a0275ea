/*
 * Forwards each draw to one replaceable source held in a function-local static, so a swap affects
 * all later draws.
 */
#include "platform/random/Random.h"

#include "platform/random/SeededRandom.h"

namespace plat {
namespace {

std::shared_ptr<RandomSource>& Current() {
    // The fixed seed gives the same sequence in each run until the source is reseeded or replaced.
    static std::shared_ptr<RandomSource> source = std::make_shared<SeededRandom>(1);
    return source;
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
    return Current()->Range(min, maxExclusive);
}
float Random::Range(float min, float maxInclusive) {
    return Current()->Range(min, maxInclusive);
}
float Random::Value() {
    return Current()->Value();
}
void Random::InitState(uint32_t seed) {
    Current()->InitState(seed);
}

void Random::SetSource(std::shared_ptr<RandomSource> source) {
    Current() = source ? std::move(source) : std::make_shared<SeededRandom>(1);
}

const std::shared_ptr<RandomSource>& Random::Source() {
    // Refers to the slot itself, so a kept reference shows the new source after SetSource.
    return Current();
}

}  // namespace plat

/*
 * Serves draws from a queue of pushed ints and floats and logs each one it answers. Both Range
 * overloads go through Draw, which has Next check the front entry against the request, then either
 * consumes that entry or lets the seeded generator answer. A request that Next rejects with an
 * exception leaves the queue and the log as they were. Value is a float Range from 0 to 1, so it
 * consumes a pushed float.
 */
#include "platform/random/ScriptedRandom.h"

#include <fmt/format.h>

namespace plat {
namespace {

const char* KindName(RandomDrawKind kind) {
    return kind == RandomDrawKind::Int ? "int" : "float";
}

// An empty range admits just its one bound, and a reversed range is open at the lower end: with
// min 5 and maxExclusive 2 the values 3, 4 and 5 fit and 2 does not. These are the same results
// SeededRandom::Range can give.
bool IntFits(double v, double min, double maxExclusive) {
    if (min == maxExclusive) return v == min;
    return min < maxExclusive ? (v >= min && v < maxExclusive) : (v > maxExclusive && v <= min);
}

bool FloatFits(double v, double min, double maxInclusive) {
    return min <= maxInclusive ? (v >= min && v <= maxInclusive) : (v >= maxInclusive && v <= min);
}

}  // namespace

std::string RandomDraw::ToString() const {
    const char* close = Kind == RandomDrawKind::Int ? ")" : "]";
    return fmt::format("{}[{}, {}{} = {}{}", KindName(Kind), Min, Max, close, Value, Scripted ? "" : " (seed)");
}

ScriptedRandom::ScriptedRandom(uint32_t seed) : seed_(seed) {}

ScriptedRandom& ScriptedRandom::PushInt(int value) {
    script_.push_back({RandomDrawKind::Int, static_cast<double>(value)});
    return *this;
}

ScriptedRandom& ScriptedRandom::PushFloat(float value) {
    script_.push_back({RandomDrawKind::Float, static_cast<double>(value)});
    return *this;
}

// Reseeds the fallback generator alone; the script, the log and the strict flag are kept.
void ScriptedRandom::InitState(uint32_t seed) {
    seed_.InitState(seed);
}

// Looks without removing: the entry stays queued until Draw pops it, and the pointer is good until
// then. Null tells Draw to use the seed. The kind is checked before the range, so a float where an
// int is due throws even if its number would fit.
const ScriptedRandom::Entry* ScriptedRandom::Next(RandomDrawKind kind, double min, double max,
                                                  bool inRange(double, double, double)) {
    const auto close = kind == RandomDrawKind::Int ? ")" : "]";
    if (script_.empty()) {
        // The size of the log serves as the draw's zero-based index, counted from the last
        // ClearDraws.
        if (strict_) {
            throw RandomScriptError(fmt::format("random script is empty at draw {} ({}[{}, {}{})", draws_.size(),
                                                KindName(kind), min, max, close));
        }
        return nullptr;
    }
    const Entry& e = script_.front();
    if (e.kind != kind) {
        throw RandomScriptError(fmt::format("draw {} asks for {}[{}, {}{} but the script holds the {} {}",
                                            draws_.size(), KindName(kind), min, max, close, KindName(e.kind), e.value));
    }
    if (!inRange(e.value, min, max)) {
        throw RandomScriptError(fmt::format("draw {} asks for {}[{}, {}{} but the script holds {}", draws_.size(),
                                            KindName(kind), min, max, close, e.value));
    }
    return &e;
}

template <class T>
T ScriptedRandom::Draw(RandomDrawKind kind, T min, T max, bool inRange(double, double, double)) {
    const Entry* e = Next(kind, min, max, inRange);
    const bool scripted = e != nullptr;
    // The value must be read before pop_front destroys the entry that e points to. A scripted draw
    // does not advance the seeded generator.
    const T value = scripted ? static_cast<T>(e->value) : seed_.Range(min, max);
    if (scripted) script_.pop_front();
    draws_.push_back({kind, static_cast<double>(min), static_cast<double>(max), static_cast<double>(value), scripted});
    return value;
}

int ScriptedRandom::Range(int min, int maxExclusive) {
    return Draw(RandomDrawKind::Int, min, maxExclusive, IntFits);
}

float ScriptedRandom::Range(float min, float maxInclusive) {
    return Draw(RandomDrawKind::Float, min, maxInclusive, FloatFits);
}

float ScriptedRandom::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace plat

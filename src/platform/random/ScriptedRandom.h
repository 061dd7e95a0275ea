#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/random/SeededRandom.h"

namespace plat {

// A scripted value that does not fit the draw that takes it: reordered or merged draws show up here.
class RandomScriptError : public Error {
  public:
    using Error::Error;
};

enum class RandomDrawKind { Int, Float };

// One draw as it happened. Ints and floats are both held exactly in a double.
struct RandomDraw {
    RandomDrawKind Kind = RandomDrawKind::Int;
    double Min = 0;
    double Max = 0;  // exclusive for ints, inclusive for floats
    double Value = 0;
    bool Scripted = false;  // false when the seed answered

    std::string ToString() const;
};

// Answers draws from a queue of pushed values, in order; then from its seed, or throws in strict mode.
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(uint32_t seed = 1);

    ScriptedRandom& PushInt(int value);
    ScriptedRandom& PushFloat(float value);

    int Range(int min, int maxExclusive) override;
    float Range(float min, float maxInclusive) override;
    float Value() override;
    void InitState(uint32_t seed) override;

    void SetStrict(bool strict) { strict_ = strict; }
    bool IsStrict() const { return strict_; }
    size_t Pending() const { return script_.size(); }
    void ClearScript() { script_.clear(); }

    const std::vector<RandomDraw>& Draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }

  private:
    struct Entry {
        RandomDrawKind kind;
        double value;
    };
    const Entry* Next(RandomDrawKind kind, double min, double max, bool inRange(double, double, double));
    template <class T>
    T Draw(RandomDrawKind kind, T min, T max, bool inRange(double, double, double));

    SeededRandom seed_;
    std::deque<Entry> script_;
    std::vector<RandomDraw> draws_;
    bool strict_ = false;
};

}  // namespace plat

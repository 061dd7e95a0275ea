#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

// Weighted draws and percentage checks on the shared random source.
class ProbabilityCalclator {
  public:
    // Weights by key, in insertion order (the order decides ties).
    template <class T>
    using Weights = std::vector<std::pair<T, float>>;
    template <class T>
    using IntWeights = std::vector<std::pair<T, int>>;

    static constexpr std::string_view kDrawFailed = "抽選ができませんでした";

    // r is drawn from [0, sum], both ends included; the first key at which r minus the running
    // total reaches 0 wins, so r on a running total picks the earlier key. An empty map logs the
    // failure and throws ArgumentError, as there is no first key to fall back on.
    template <class T>
    static T DetermineFromDict(const Weights<T>& weights) {
        float sum = 0;
        for (const auto& [key, weight] : weights) sum += weight;
        float r = plat::Random::Range(0.0f, sum);
        for (const auto& [key, weight] : weights) {
            r -= weight;
            if (r <= 0) return key;
        }
        plat::log::Error(kDrawFailed);
        if (weights.empty()) throw plat::ArgumentError("The weighted draw has no entries");
        return weights.front().first;
    }

    template <class T>
    static T DetermineFromDict(const IntWeights<T>& weights) {
        Weights<T> converted;
        converted.reserve(weights.size());
        for (const auto& [key, weight] : weights) converted.emplace_back(key, static_cast<float>(weight));
        return DetermineFromDict(converted);
    }

    // True with a probability of percent per cent, exact to the decimals its short text shows.
    static bool DetectFromPercent(float percent);
    static bool DetectFromPercent(int percent) { return DetectFromPercent(static_cast<float>(percent)); }
};

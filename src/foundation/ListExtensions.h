/*
 * Picks a random element of a vector, by reference, so the result is valid only while the vector
 * keeps that element in place. Both overloads share Index, which checks for emptiness before it
 * draws.
 */
#pragma once

#include <vector>

#include "platform/base/Error.h"
#include "platform/random/Random.h"

class ListExtensions {
  public:
    // The element at a uniformly drawn index; an empty list throws ArgumentError.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        return list[Index(list.size())];
    }
    template <class T>
    static T& GetRandom(std::vector<T>& list) {
        return list[Index(list.size())];
    }

  private:
    static size_t Index(size_t count) {
        if (count == 0) throw plat::ArgumentError("GetRandom of an empty list");
        return static_cast<size_t>(plat::Random::Range(0, static_cast<int>(count)));
    }
};

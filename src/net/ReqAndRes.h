#pragma once

#include <tuple>

// A record without fields that no call uses: written as the empty array, read by skipping whatever array
// stands in its place.
struct ReqAndRes {
    static constexpr auto Fields = std::tuple{};
};

#pragma once

#include <tuple>

#include "net/IProtocol.h"

// Records of the inn's training calls.

// The earlier form of the training check; carries 1016 (TrainingUnitUp) at position 0, the server's contract.
struct TrainingCheckTimeReq final : Protocol<TrainingCheckTimeReq> {
    static constexpr auto Fields = std::tuple{};
};

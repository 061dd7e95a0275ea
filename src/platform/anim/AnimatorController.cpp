/*
 * Finds states and parameters by scanning their lists in order, so of two entries with one name
 * the first is found.
 */
#include "platform/anim/AnimatorController.h"

namespace plat {

const AnimatorControllerState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : States)
        if (s.Name == name) return &s;
    return nullptr;
}

const AnimatorControllerState* AnimatorController::DefaultStateOrFirst() const {
    // A DefaultState that names no state also falls back to the first.
    if (auto* s = FindState(DefaultState)) return s;
    return States.empty() ? nullptr : &States.front();
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace plat

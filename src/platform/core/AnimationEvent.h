#pragma once

#include <string>

namespace plat {

// An event placed on an animation clip; the animation area calls OnAnimationEvent with it.
struct AnimationEvent {
    float Time = 0;
    std::string FunctionName;
    std::string StringParameter;
    int IntParameter = 0;
    float FloatParameter = 0;
};

}  // namespace plat

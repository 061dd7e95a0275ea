#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Exercises the platform's waits from the buttons and events of a test scene; it only logs. The
// first three return at once and log after their wait.
class TestManager : public plat::Component {
  public:
    // 1000 ms on the frame loop, then "Event"; a is not read.
    void Start1(std::string a);
    // 1000 ms on the frame loop, then the name of the page-graph view.
    void TA(plat::Ref<plat::GameObject> view);
    // 1000 ms of the system's timer, then "456456".
    void TA();
    // For StartRoutine: 1 s, then "Coroutine".
    plat::Routine AAA();
};

#pragma once

#include <memory>

#include "platform/input/InputEvent.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {

// The fixture's input injection (EngineFixture::Tap, Click, ...): events go to the platform's
// input queue and arrive in the next frame's Input phase.
class InputDriver : public FixtureExtension {
  public:
    explicit InputDriver(EngineFixture& fixture) : fixture_(fixture) {}

    // Queues without running a frame, so that several events share one frame.
    std::shared_ptr<InputOutcome> Queue(InputEvent e);
    // Queues and runs one frame: the event has been delivered on return.
    std::shared_ptr<InputOutcome> Deliver(InputEvent e);

  private:
    EngineFixture& fixture_;
};

}  // namespace plat::testing

#pragma once

#include <string>

#include "platform/push/PushService.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {

// Push events from the fixture. Each call injects its event and runs one frame, so it has been
// delivered when the call returns.
class PushInjector : public FixtureExtension {
  public:
    explicit PushInjector(EngineFixture& fixture) : fixture_(fixture) {}

    void Token(std::string token);
    void Message(push::PushMessage message);

    void AfterStop() override;

  private:
    EngineFixture& fixture_;
};

}  // namespace plat::testing

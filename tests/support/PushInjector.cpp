/*
 * Injects push tokens and messages into the process-wide push service, running a frame after each,
 * and resets that service once the engine has stopped.
 */
#include "tests/support/PushInjector.h"

#include <utility>

namespace plat::testing {

PushInjector& EngineFixture::Push() {
    return Extension<PushInjector>();
}

void PushInjector::Token(std::string token) {
    push::PushService::Inject(std::move(token));
    fixture_.Frame();
}

void PushInjector::Message(push::PushMessage message) {
    push::PushService::Inject(std::move(message));
    fixture_.Frame();
}

void PushInjector::AfterStop() {
    push::PushService::Reset();
}

}  // namespace plat::testing

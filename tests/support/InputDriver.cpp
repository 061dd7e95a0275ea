/*
 * Passes events to the platform's input queue; Deliver also runs one frame, so its outcome can be
 * read at once.
 */
#include "tests/support/InputDriver.h"

#include <utility>

#include "platform/input/Input.h"

namespace plat::testing {

std::shared_ptr<InputOutcome> InputDriver::Queue(InputEvent e) {
    return Input::Queue(std::move(e));
}

std::shared_ptr<InputOutcome> InputDriver::Deliver(InputEvent e) {
    auto outcome = Queue(std::move(e));
    fixture_.Frame();
    return outcome;
}

}  // namespace plat::testing

#pragma once

#include <map>
#include <string>

#include "platform/base/Event.h"

namespace plat::push {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
    std::string title;
    std::string body;
};

// The device's push messaging. Headless, its events come only from Inject, called by the test
// fixture or the input script. Events fire on the main thread, in the main-thread queue phase.
// Device tokens are never logged.
class PushService {
  public:
    static Event<std::string>& TokenReceived();
    static Event<PushMessage>& MessageReceived();

    // Any thread: the event fires in the next main-thread queue phase, in injection order.
    static void Inject(std::string token);
    static void Inject(PushMessage message);

    // Engine stop: drops every handler.
    static void Reset();
};

}  // namespace plat::push

/*
 * Passes injected tokens and messages to the game's handlers. Inject moves its value into a
 * closure posted to the main thread, and the closure raises the matching process-wide event
 * through Raise.
 */
#include "platform/push/PushService.h"

#include <exception>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/log/Unhandled.h"

namespace plat::push {
namespace {

// A failing handler is the game's fault, not the queue's: it is logged under the event's name.
template <class... A>
void Raise(const char* name, const Event<A...>& event, const A&... args) {
    try {
        event.Invoke(args...);
    } catch (...) {
        // Caught here, so the exception does not reach the main-thread queue that runs the
        // closure.
        log::Unhandled(name, std::current_exception());
    }
}

}  // namespace

Event<std::string>& PushService::TokenReceived() {
    static Event<std::string> event;
    return event;
}

Event<PushMessage>& PushService::MessageReceived() {
    static Event<PushMessage> event;
    return event;
}

void PushService::Inject(std::string token) {
    MainThread::Post([token = std::move(token)] { Raise("PushService.TokenReceived", TokenReceived(), token); });
}

void PushService::Inject(PushMessage message) {
    MainThread::Post(
        [message = std::move(message)] { Raise("PushService.MessageReceived", MessageReceived(), message); });
}

void PushService::Reset() {
    // Closures already posted are not withdrawn; they look up the event when they run and find
    // whatever handlers it has then.
    TokenReceived().Clear();
    MessageReceived().Clear();
}

}  // namespace plat::push

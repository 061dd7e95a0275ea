/*
 * Runs a dispose function at most once, whether the handle, its destructor or the owner's
 * destroyed callback asks first. The handle and that callback share one State, so it outlives a
 * handle given to AddTo, and owned_ then keeps the destructor from disposing it.
 * CompositeDisposable holds handles and disposes them in the order added.
 */
#include "platform/reactive/Subscription.h"

#include <utility>

namespace plat {

struct Subscription::State {
    std::function<void()> dispose;
    bool disposed = false;
    Ref<Object> owner;
    Object::CallbackId callback = 0;

    void Dispose() {
        if (disposed) return;
        // Set before fn runs, so a dispose function that disposes its own subscription returns at
        // the check above.
        disposed = true;
        if (callback)
            if (auto* o = owner.Get()) o->RemoveDestroyedCallback(callback);
        auto fn = std::exchange(dispose, nullptr);
        if (fn) fn();
    }
};

Subscription::Subscription(std::function<void()> dispose) : state_(std::make_shared<State>()) {
    state_->dispose = std::move(dispose);
}

Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), owned_(std::exchange(other.owned_, false)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        if (!owned_) Dispose();
        state_ = std::move(other.state_);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

Subscription::~Subscription() {
    if (!owned_) Dispose();
}

void Subscription::Dispose() {
    if (state_) state_->Dispose();
}

bool Subscription::IsDisposed() const {
    return !state_ || state_->disposed;
}

void Subscription::AddTo(Ref<Object> owner) {
    if (!state_ || state_->disposed) return;
    if (!owner) {
        Dispose();
        return;
    }
    state_->owner = owner;
    state_->callback = owner->AddDestroyedCallback([s = state_] { s->Dispose(); });
    owned_ = true;
}

void CompositeDisposable::Add(Subscription subscription) {
    if (disposed_) {
        subscription.Dispose();
        return;
    }
    items_.push_back(std::move(subscription));
}

void CompositeDisposable::Clear() {
    // Moved out first, so a dispose function that calls Add or Clear does not change the list
    // being walked.
    auto items = std::move(items_);
    items_.clear();
    for (auto& s : items) s.Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace plat

#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

using HandlerId = uint64_t;

// A delegate list: handlers run in the order added, over a snapshot taken when Invoke starts,
// so a handler that adds or removes handlers changes the next invocation only.
// An owner is any weak handle that reads false once its object is gone (Ref<T>); handlers of
// gone owners are skipped. An exception stops the invocation and reaches the raiser.
template <class... Args>
class Event {
  public:
    template <class F>
    HandlerId Add(F&& fn) {
        auto h = std::make_shared<Handler>();
        h->id = ++nextId_;
        h->fn = std::function<void(Args...)>(std::forward<F>(fn));
        handlers_.push_back(std::move(h));
        return nextId_;
    }

    template <class H, class C>
    HandlerId Add(H owner, void (C::*method)(Args...)) {
        return AddBound(std::move(owner), method);
    }
    template <class H, class C>
    HandlerId Add(H owner, void (C::*method)(Args...) const) {
        return AddBound(std::move(owner), method);
    }

    bool Remove(HandlerId id) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if ((*it)->id == id) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    // Drops the last handler added with this owner and method.
    template <class H, class C>
    bool Remove(const H& owner, void (C::*method)(Args...)) {
        return RemoveBound(owner.Get(), method);
    }
    template <class H, class C>
    bool Remove(const H& owner, void (C::*method)(Args...) const) {
        return RemoveBound(owner.Get(), method);
    }

    void Clear() { handlers_.clear(); }

    int Count() const {
        int n = 0;
        for (auto& h : handlers_) n += !h->alive || h->alive();
        return n;
    }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            if (h->alive && !h->alive()) continue;
            h->fn(args...);
        }
    }

  private:
    struct Handler {
        HandlerId id = 0;
        std::function<void(Args...)> fn;
        std::function<bool()> alive;  // empty for plain handlers
        const void* owner = nullptr;
        std::any method;
    };

    template <class H, class M>
    HandlerId AddBound(H owner, M method) {
        auto h = std::make_shared<Handler>();
        h->id = ++nextId_;
        h->owner = static_cast<const void*>(owner.Get());
        h->method = method;
        h->alive = [owner] { return static_cast<bool>(owner); };
        h->fn = [owner, method](Args... args) {
            if (auto* self = owner.Get()) (self->*method)(args...);
        };
        handlers_.push_back(std::move(h));
        return nextId_;
    }

    template <class M>
    bool RemoveBound(const void* owner, M method) {
        if (!owner) return false;
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            auto* m = std::any_cast<M>(&(*it)->method);
            if ((*it)->owner == owner && m && *m == method) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    HandlerId nextId_ = 0;
};

}  // namespace plat

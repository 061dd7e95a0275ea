/*
 * Passes each value to a shared list of sinks. AsObservable adds a sink to that list and its
 * Subscription takes it out again, while OnError and OnCompleted end the subject for good. The
 * methods are const because they change the shared Inner, not the handle.
 */
#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/reactive/Observable.h"

namespace plat {

// A hot stream: values go to the subscribers of the moment, in subscription order.
// Copies share one subject.
template <class T>
class Subject {
  public:
    Subject() : inner_(std::make_shared<Inner>()) {}

    void OnNext(const T& value) const {
        // Walks a copy because handlers may subscribe or unsubscribe during delivery. A sink added
        // meanwhile misses this value; a subscriber disposed meanwhile is still in the copy, but
        // its stopped sink drops the value.
        auto sinks = inner_->sinks;
        for (auto& s : sinks) s->Next(value);
    }
    void OnError(std::exception_ptr e) const {
        // The subject is marked done and its list emptied before any handler runs, so a handler
        // that calls back in finds it already ended.
        if (inner_->done) return;
        inner_->done = true;
        auto sinks = std::move(inner_->sinks);
        inner_->sinks.clear();
        for (auto& s : sinks) s->Error(e);
    }
    void OnCompleted() const {
        if (inner_->done) return;
        inner_->done = true;
        auto sinks = std::move(inner_->sinks);
        inner_->sinks.clear();
        for (auto& s : sinks) s->Completed();
    }
    bool HasObservers() const { return !inner_->sinks.empty(); }

    Observable<T> AsObservable() const {
        return Observable<T>([inner = inner_](detail::SinkPtr<T> sink) {
            // No sink is added after the end, so later OnNext calls reach nobody.
            if (inner->done) {
                sink->Completed();
                return Subscription();
            }
            inner->sinks.push_back(sink);
            // The weak pointer keeps a Subscription from prolonging the subject's life; once the
            // subject is gone, disposing has nothing to remove.
            return Subscription([weak = std::weak_ptr<Inner>(inner), sink] {
                if (auto i = weak.lock()) {
                    auto& v = i->sinks;
                    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
                }
            });
        });
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                           std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

  private:
    struct Inner {
        std::vector<detail::SinkPtr<T>> sinks;
        bool done = false;
    };
    std::shared_ptr<Inner> inner_;
};

}  // namespace plat

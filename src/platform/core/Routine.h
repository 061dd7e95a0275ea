#pragma once

#include <cmath>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/async/Frames.h"
#include "platform/async/Task.h"
#include "platform/time/Time.h"

namespace plat {

// Waits of a frame routine. Each takes at least one frame, and the routine resumes in the
// Routines phase: `co_await WaitForSeconds(0.5f);`.
struct WaitNextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
// Keeps waiting while the condition holds; checked once per frame from the next frame.
struct WaitWhile {
    std::function<bool()> condition;
};

// A frame routine: a coroutine started on a component with StartRoutine, which lives as long as
// the component is alive and its object active. Besides the waits above it may co_await another
// Routine (run at once, then waited for), a Task, or anything with IsDone() (an asset handle).
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type : detail::FramePromise {
        enum class Wait { None, Frame, Time, While, Child, Poll };

        Routine get_return_object() {
            handle_ = Handle::from_promise(*this);
            return Routine(Handle::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        struct Final {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) const noexcept { h.promise().done = true; }
            void await_resume() const noexcept {}
        };
        Final final_suspend() const noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitNextFrame) {
            Suspend(Wait::Frame);
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) { return Timed(TimeBase::Game, w.seconds); }
        std::suspend_always await_transform(WaitForSecondsRealtime w) { return Timed(TimeBase::Real, w.seconds); }
        std::suspend_always await_transform(WaitWhile w) {
            Suspend(Wait::While);
            condition = std::move(w.condition);
            return {};
        }
        auto await_transform(Routine&& child);
        template <class T>
        auto await_transform(Task<T> task) {
            return PollAwaiter<Task<T>>{std::move(task), this};
        }
        template <class A>
        requires requires(const A& a) {
            { a.IsDone() } -> std::convertible_to<bool>;
        }
        auto await_transform(A&& handle) { return PollAwaiter<std::decay_t<A>>{std::forward<A>(handle), this}; }

        // Whether the wait is over, in the Routines phase of the current frame.
        bool Ready() const;

        Wait wait = Wait::None;
        int64_t since = 0;
        TimeBase base = TimeBase::Game;
        int64_t due = 0;
        std::function<bool()> condition;
        Handle child;
        promise_type* parent = nullptr;
        std::exception_ptr error;
        std::exception_ptr childError;
        bool done = false;

      private:
        void Suspend(Wait w) {
            wait = w;
            since = Time::FrameCount();
        }
        std::suspend_always Timed(TimeBase b, float seconds) {
            Suspend(Wait::Time);
            base = b;
            due = Time::Micros(b) + std::llround(static_cast<double>(seconds) * 1e6);
            return {};
        }

        template <class A>
        struct PollAwaiter {
            A awaited;
            promise_type* self;
            bool await_ready() const { return IsDone(awaited); }
            void await_suspend(Handle) {
                self->Suspend(Wait::Poll);
                self->condition = [a = awaited] { return IsDone(a); };
            }
            decltype(auto) await_resume() {
                if constexpr (requires { awaited.Result(); }) return awaited.Result();
            }
            static bool IsDone(const A& a) {
                if constexpr (requires { a.IsCompleted(); })
                    return a.IsCompleted();
                else
                    return a.IsDone();
            }
        };
    };

    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Takes the frame out; the caller owns it from then on.
    Handle Release() { return std::exchange(h_, {}); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

inline auto Routine::promise_type::await_transform(Routine&& routine) {
    struct ChildAwaiter {
        Handle child;
        promise_type* self;
        // The child runs at once to its first wait; when it finishes there, the parent goes on.
        bool await_ready() {
            child.promise().parent = self;
            child.resume();
            if (!child.promise().done) return false;
            self->childError = child.promise().error;
            child.destroy();
            child = {};
            return true;
        }
        void await_suspend(Handle) {
            self->wait = Wait::Child;
            self->child = child;
        }
        void await_resume() {
            if (auto e = std::exchange(self->childError, nullptr)) std::rethrow_exception(e);
        }
    };
    return ChildAwaiter{routine.Release(), this};
}

inline bool Routine::promise_type::Ready() const {
    if (Time::FrameCount() <= since) return false;
    switch (wait) {
        case Wait::None:
        case Wait::Frame:
            return true;
        case Wait::Time:
            return Time::Micros(base) >= due;
        case Wait::While:
            return !condition();
        case Wait::Poll:
            return condition();
        case Wait::Child:
            return false;
    }
    return false;
}

// Identifies a started routine; empty when it could not start.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    explicit operator bool() const { return id_ != 0; }
    uint64_t Id() const { return id_; }
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

  private:
    uint64_t id_ = 0;
};

}  // namespace plat

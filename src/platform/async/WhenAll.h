/*
 * Joins several tasks into one. Each overload gathers the states of its tasks and hands them to
 * JoinAll, with a function that builds the result. JoinAll hangs a callback on each member; the
 * callbacks share one Join object that counts down, and the last one to run settles the output
 * state and then wakes its waiters.
 */
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/log/Unhandled.h"

namespace plat {
namespace detail {

// Completes when every member has completed, then fails with the first failure in completion
// order, so no member is still running while a failure is handled; later failures are logged.
template <class R, class Collect>
Task<R> JoinAll(std::vector<StateRef<TaskStateBase>> members, Collect collect) {
    struct Join {
        StateRef<TaskState<R>> out = MakeState<TaskState<R>>();
        size_t remaining = 0;
        std::exception_ptr first;
        Collect collect;
        explicit Join(Collect c) : collect(std::move(c)) {}
        // Callbacks may be dropped before the count reaches zero. The last of them takes this
        // object along, and abandoning the output then tells whoever waits for it.
        ~Join() {
            if (!out->IsDone()) out->Abandon();
        }
        void Finish() {
            // This handle keeps the output state alive until CompleteWaiters returns, whatever the
            // waiters let go of meanwhile.
            auto keep = out;
            if (first) {
                keep->SetError(first);
            } else if constexpr (std::is_void_v<R>) {
                collect();
                keep->SetValue();
            } else {
                keep->SetValue(collect());
            }
            keep->CompleteWaiters();
        }
    };
    auto join = std::make_shared<Join>(std::move(collect));
    Task<R> result(join->out);
    // The full count must stand before the first callback is hung, because a member that is
    // already done runs its callback inside OnDone. With three members, two of them done, the loop
    // takes the count from 3 to 1 and the third finishes the join later. Counting up in the loop
    // would finish it at the first member.
    join->remaining = members.size();
    // Without members no callback would ever run, so the join finishes here and the returned task
    // is already done.
    if (members.empty()) {
        join->Finish();
        return result;
    }
    // Each callback holds its own member, which keeps that state alive until it completes or is
    // abandoned. One abandoned member abandons the output without waiting for the rest, as the
    // count can then no longer reach zero.
    for (auto& m : members) {
        m->OnDone(
            [join, m] {
                if (m->IsFaulted()) {
                    auto e = m->Exception();
                    // Only the first failure is rethrown; each later one is logged here, once, since
                    // reading it marked it observed.
                    if (!join->first)
                        join->first = e;
                    else
                        log::Unhandled("WhenAll", e);
                }
                if (--join->remaining == 0) join->Finish();
            },
            [join] { return join->out->Abandon(); });
    }
    return result;
}

}  // namespace detail

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<detail::StateRef<detail::TaskStateBase>> members;
    for (auto& t : tasks) {
        // One empty task fails the whole call before any callback is hung. The new state has no
        // waiters yet, so SetError is enough and CompleteWaiters is not needed.
        if (!detail::StateOf(t)) {
            auto failed = detail::MakeState<detail::TaskState<std::vector<T>>>();
            failed->SetError(std::make_exception_ptr(InvalidOperationError("WhenAll was given an empty task")));
            return Task<std::vector<T>>(failed);
        }
        members.push_back(detail::StateOf(t));
    }
    // The function keeps copies of the tasks and reads them in the order given, so tasks that
    // finish as third, first, second still yield first, second, third.
    return detail::JoinAll<std::vector<T>>(std::move(members), [tasks] {
        std::vector<T> values;
        values.reserve(tasks.size());
        for (auto& t : tasks) values.push_back(t.Result());
        return values;
    });
}

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::vector<detail::StateRef<detail::TaskStateBase>> members;
    // An empty task is skipped here and so counts as done, unlike in the valued overload, where it
    // is a failure.
    for (auto& t : tasks)
        if (auto s = detail::StateOf(t)) members.push_back(s);
    return detail::JoinAll<void>(std::move(members), [] {});
}

// Several tasks of any types: all void gives Task<>, all valued gives Task<std::tuple<...>>.
template <class... Ts>
requires(sizeof...(Ts) > 0) auto WhenAll(Task<Ts>... tasks) {
    constexpr bool allVoid = (std::is_void_v<Ts> && ...);
    static_assert(allVoid || (!std::is_void_v<Ts> && ...), "WhenAll mixes void and valued tasks");
    if constexpr (allVoid) {
        // Going through the vector overload gives void tasks the same skipping of empty ones.
        return WhenAll(std::vector<Task<>>{tasks...});
    } else {
        std::vector<detail::StateRef<detail::TaskStateBase>> members{detail::StateOf(tasks)...};
        return detail::JoinAll<std::tuple<Ts...>>(std::move(members),
                                                  [tasks...] { return std::tuple<Ts...>(tasks.Result()...); });
    }
}

}  // namespace plat

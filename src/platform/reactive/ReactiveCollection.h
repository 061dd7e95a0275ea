/*
 * Wraps a vector so that each kind of change is announced on its own subject. Add goes through
 * Insert and Remove through RemoveAt, which keeps the order in one place: check the index, change
 * the list, send the specific event, then the count. Handlers run inside the changing call and
 * already see the new list. A replacement sends no count event, and a clear sends one reset
 * instead of a removal per item.
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace plat {

template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
};
// Index is the position the value had; when the event arrives, the item after it, if there was
// one, has already moved there.
template <class T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
};
template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
};

// A list whose changes notify synchronously, in order, after the change. Set on an existing index
// is a replace. Removing while walking by index is safe.
template <class T>
class ReactiveCollection {
  public:
    ReactiveCollection() = default;
    explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int index) const { return items_.at(Check(index, Count())); }
    // These are the vector's own iterators, so adding or removing items inside a range-for can
    // invalidate them.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

    void Add(T value) { Insert(Count(), std::move(value)); }
    void Insert(int index, T value) {
        // The limit of Count() + 1 allows an index equal to Count(), which appends: with 3 items,
        // 0 to 3 are accepted and 4 throws.
        Check(index, Count() + 1);
        // The list gets a copy and the event takes the original, so the event stays intact if a
        // handler changes the list.
        items_.insert(items_.begin() + index, value);
        add_.OnNext(CollectionAddEvent<T>{index, std::move(value)});
        // Read after the add handlers have run, so if one of them changed the list, this reports
        // the size it has now.
        count_.OnNext(Count());
    }
    void RemoveAt(int index) {
        Check(index, Count());
        // Moved out before the erase so that the event can still carry the value.
        T old = std::move(items_[index]);
        items_.erase(items_.begin() + index);
        remove_.OnNext(CollectionRemoveEvent<T>{index, std::move(old)});
        count_.OnNext(Count());
    }
    // Removes the first equal item only; if there is none, returns false and sends no event.
    bool Remove(const T& value) {
        auto it = std::find(items_.begin(), items_.end(), value);
        if (it == items_.end()) return false;
        RemoveAt(static_cast<int>(it - items_.begin()));
        return true;
    }
    // There is no comparison with the old value, so setting an equal one still notifies.
    void Set(int index, T value) {
        Check(index, Count());
        T old = std::exchange(items_[index], value);
        replace_.OnNext(CollectionReplaceEvent<T>{index, std::move(old), std::move(value)});
    }
    void Clear() {
        // The reset goes out even if the list was already empty; the count event is sent only when
        // items were dropped.
        bool hadItems = !items_.empty();
        items_.clear();
        reset_.OnNext(Unit{});
        if (hadItems) count_.OnNext(0);
    }

    // None of these streams replays existing items: a subscriber sees changes made after it
    // subscribed. Destroying the collection does not complete them.
    Observable<CollectionAddEvent<T>> ObserveAdd() const { return add_.AsObservable(); }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return remove_.AsObservable(); }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return replace_.AsObservable(); }
    Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }
    Observable<int> ObserveCountChanged() const { return count_.AsObservable(); }

  private:
    // The limit itself is excluded. Returning the index lets the check sit inside an expression.
    static int Check(int index, int limit) {
        if (index < 0 || index >= limit) throw ArgumentError("Collection index out of range: " + std::to_string(index));
        return index;
    }

    std::vector<T> items_;
    Subject<CollectionAddEvent<T>> add_;
    Subject<CollectionRemoveEvent<T>> remove_;
    Subject<CollectionReplaceEvent<T>> replace_;
    Subject<Unit> reset_;
    Subject<int> count_;
};

}  // namespace plat

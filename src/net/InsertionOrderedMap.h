#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "net/GeneratedResolver.h"
#include "net/WireFormat.h"

// A small map that keeps its entries in the order they were first added, as the screens build them (an
// entry set back to 0 stays in its place). On the wire it is a MessagePack map in that order.
template <class K, class V>
class InsertionOrderedMap {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) try_emplace(key, value);
    }

    // The value of key, added at the end with V{} when the map does not hold it yet.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        const auto it = find(key);
        if (it != entries_.end()) return {it, false};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {entries_.end() - 1, true};
    }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != entries_.end(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const InsertionOrderedMap&) const = default;

  private:
    std::vector<value_type> entries_;
};

template <class K, class V>
struct Wire<InsertionOrderedMap<K, V>> : WireMap<InsertionOrderedMap<K, V>> {};

namespace resolver_detail {
template <class K, class V>
struct Covered<InsertionOrderedMap<K, V>> {
    static constexpr bool Value = IsDictionary<K, V>;
};
}  // namespace resolver_detail

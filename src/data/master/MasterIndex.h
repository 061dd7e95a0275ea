#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/master/MasterError.h"
#include "data/master/MasterRef.h"

// The index kinds of the master tables. Every index is built from the table's rows in asset order
// and points into them; Build clears what an earlier build left.

struct MasterKeyHash {
    size_t operator()(int32_t key) const { return std::hash<int32_t>{}(key); }
    size_t operator()(const std::pair<int32_t, int32_t>& key) const {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(key.first)) << 32) |
                                     static_cast<uint32_t>(key.second));
    }
};

inline std::string KeyText(int32_t key) {
    return std::to_string(key);
}
inline std::string KeyText(const std::pair<int32_t, int32_t>& key) {
    return fmt::format("({}, {})", key.first, key.second);
}

// Names an index in its errors: the table class ("Client...") and the index's field name.
struct IndexName {
    std::string_view Table;
    std::string_view Index;
};

template <class Key, class V>
class KeyedIndex {
  public:
    explicit KeyedIndex(IndexName name) : name_(name) {}

    bool Contains(const Key& key) const { return map_.contains(key); }
    size_t Count() const { return map_.size(); }

  protected:
    const V* Lookup(const Key& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    const V& Require(const Key& key) const {
        if (const V* v = Lookup(key)) return *v;
        throw MasterLookupError(fmt::format("{}.{}: no entry for {}", name_.Table, name_.Index, KeyText(key)));
    }

    IndexName name_;
    std::unordered_map<Key, V, MasterKeyHash> map_;
};

// Key to the list of all rows with that key, in asset order.
template <class Key, class Row>
class GroupIndex : public KeyedIndex<Key, std::vector<const Row*>> {
  public:
    using List = std::vector<const Row*>;
    using KeyedIndex<Key, List>::KeyedIndex;

    template <class KeyOf>
    void Build(const std::vector<Row>& rows, KeyOf keyOf) {
        this->map_.clear();
        for (const Row& row : rows) this->map_[std::invoke(keyOf, row)].push_back(&row);
    }
    // Orders every list by a second field; rows with equal values keep asset order.
    template <class By>
    void SortEach(By by) {
        for (auto& [key, list] : this->map_) {
            std::stable_sort(list.begin(), list.end(),
                             [&](const Row* a, const Row* b) { return std::invoke(by, *a) < std::invoke(by, *b); });
        }
    }
    // Soft: the index's own list, or null.
    MasterRef<List> Find(const Key& key) const { return {this->Lookup(key), this->name_.Table, "list"}; }
    // Strict: the index's own list; a missing key throws MasterLookupError.
    const List& Get(const Key& key) const { return this->Require(key); }
};

// Key to one row. A key that occurs twice fails the build with MasterDataError.
template <class Key, class Row>
class UniqueIndex : public KeyedIndex<Key, const Row*> {
  public:
    using KeyedIndex<Key, const Row*>::KeyedIndex;

    template <class KeyOf>
    void Build(const std::vector<Row>& rows, KeyOf keyOf) {
        this->map_.clear();
        for (const Row& row : rows) {
            const Key key = std::invoke(keyOf, row);
            if (!this->map_.emplace(key, &row).second) {
                throw MasterDataError(fmt::format("Master table \"{}\": {} repeats the key {}",
                                                  this->name_.Table.substr(6), this->name_.Index, KeyText(key)));
            }
        }
    }
    MasterRef<Row> Find(const Key& key) const {
        const Row* const* row = this->Lookup(key);
        return {row ? *row : nullptr, this->name_.Table};
    }
    const Row& Get(const Key& key) const { return *this->Require(key); }
};

// Key to the first row with that key; later rows with the same key are skipped.
template <class Key, class Row>
class FirstWinsIndex : public KeyedIndex<Key, const Row*> {
  public:
    using KeyedIndex<Key, const Row*>::KeyedIndex;

    template <class KeyOf>
    void Build(const std::vector<Row>& rows, KeyOf keyOf) {
        this->map_.clear();
        for (const Row& row : rows) this->map_.emplace(std::invoke(keyOf, row), &row);
    }
    MasterRef<Row> Find(const Key& key) const {
        const Row* const* row = this->Lookup(key);
        return {row ? *row : nullptr, this->name_.Table};
    }
    const Row& Get(const Key& key) const { return *this->Require(key); }
};

// Two int keys to a value, as the level tables keep their cumulative values.
template <class V>
using NestedMap = std::unordered_map<int32_t, std::unordered_map<int32_t, V>>;

// The value under both keys, or a default-made one.
template <class V>
V NestedValue(const NestedMap<V>& map, int32_t outer, int32_t inner) {
    auto first = map.find(outer);
    if (first == map.end()) return {};
    auto second = first->second.find(inner);
    return second == first->second.end() ? V{} : second->second;
}

// The rows that pass a condition, in asset order.
template <class Row, class Pred>
std::vector<const Row*> FilterRows(const std::vector<Row>& rows, Pred pred) {
    std::vector<const Row*> out;
    for (const Row& row : rows) {
        if (pred(row)) out.push_back(&row);
    }
    return out;
}

#pragma once

#include <map>
#include <memory>
#include <vector>

// How the player state holds records: shared, so that a screen and the store edit the same object, and
// nullable, because a list on the wire may hold nil where a record stands. The wire codec reads and
// writes these forms as they are.
template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;

template <class Key, class T>
using RecordMap = std::map<Key, std::shared_ptr<T>>;

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Error.h"

// A table, a row or an index list that may be absent. It reads as absent like a null pointer,
// and -> or * on an absent one throws NullReferenceError naming the table, so a caller that uses a
// missing row at once ends its operation with a defined error instead of reading through null.
template <class T>
class MasterRef {
  public:
    MasterRef() = default;
    MasterRef(std::nullptr_t) {}  // NOLINT: `return nullptr;` reads as in the lookups
    MasterRef(const T* p, std::string_view table, std::string_view what = "row") : p_(p), table_(table), what_(what) {}

    const T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    bool operator==(const T* other) const { return p_ == other; }

    const T* operator->() const {
        if (!p_) {
            throw plat::NullReferenceError(std::string(table_.empty() ? "master table" : table_) + ": " +
                                           std::string(what_) + " is null");
        }
        return p_;
    }
    const T& operator*() const { return *operator->(); }

  private:
    const T* p_ = nullptr;
    std::string_view table_;
    std::string_view what_;
};

#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

// One value that the player state mirrors in the device's save store: its key, the member it mirrors and
// the default saved when the key is absent. A protected value (a text) is sealed at rest. Failures of the
// store are logged with the key and never with the value, and never stop the caller.
template <class T>
class DeviceValue {
  public:
    DeviceValue(std::string_view key, T& member, T fallback, bool isProtected = false)
        : key_(key), member_(member), default_(std::move(fallback)), protected_(isProtected) {
        static_assert(!std::is_const_v<T>);
    }

    std::string_view Key() const { return key_; }
    // The member takes the default without touching the device (a store that cannot be opened).
    void UseDefault() const { member_ = default_; }

    // A present key is loaded into the member; an absent one gets the default, in the member and under the key.
    // A value that cannot be read leaves the stored text as it is and gives the member the default.
    void SetUp(plat::storage::SaveStore& store) const {
        try {
            if (store.KeyExists(key_)) {
                member_ = Load(store);
                return;
            }
        } catch (const plat::Error& e) {
            plat::log::Error(
                fmt::format("UserManager: the saved {} cannot be read, the default is used: {}", key_, e.what()));
            member_ = default_;
            return;
        }
        member_ = default_;
        Write(store, default_);
    }

    // Saves the value under the key. A failed write is logged at error level.
    void Write(const T& value) const {
        try {
            Write(plat::storage::SaveStore::Default(), value);
        } catch (const plat::Error& e) {
            WriteFailed(e);
        }
    }

    // Saves first, then sets the member; the member changes even when the write failed.
    void Save(const T& value) const {
        Write(value);
        member_ = value;
    }

    // Saves the value under the key in the store; a failed write throws, for values saved together in
    // one transaction.
    void Put(plat::storage::SaveStore& store, const T& value) const {
        if constexpr (std::is_same_v<T, std::string>) {
            if (protected_) {
                store.SaveProtected(key_, value);
                return;
            }
        }
        store.Save(key_, value);
    }

  private:
    void Write(plat::storage::SaveStore& store, const T& value) const {
        try {
            Put(store, value);
        } catch (const plat::Error& e) {
            WriteFailed(e);
        }
    }

    void WriteFailed(const plat::Error& e) const {
        plat::log::Error(fmt::format("UserManager: {} could not be saved: {}", key_, e.what()));
    }

    T Load(plat::storage::SaveStore& store) const {
        if constexpr (std::is_same_v<T, std::string>) {
            if (protected_) return store.LoadProtected(key_);
        }
        return store.Load<T>(key_);
    }

    std::string_view key_;
    T& member_;
    T default_;
    bool protected_;
};

#pragma once

#include <string>

#include "platform/base/Error.h"

namespace plat::storage {

// Load of a key the store does not hold.
class KeyNotFoundError : public SaveError {
  public:
    explicit KeyNotFoundError(std::string key) : SaveError("save key not found: " + key), key_(std::move(key)) {}
    const std::string& Key() const { return key_; }

  private:
    std::string key_;
};

// Load of a key under another type than it was saved with; values are never converted.
class SaveTypeError : public SaveError {
  public:
    SaveTypeError(std::string key, std::string stored, std::string requested)
        : SaveError("save key " + key + " holds " + stored + ", not " + requested),
          key_(std::move(key)),
          stored_(std::move(stored)),
          requested_(std::move(requested)) {}
    const std::string& Key() const { return key_; }
    const std::string& Stored() const { return stored_; }
    const std::string& Requested() const { return requested_; }

  private:
    std::string key_;
    std::string stored_;
    std::string requested_;
};

// A file that cannot be opened as a store and never will be as it is: not a database, damaged, unreadable.
class UnusableStoreError : public SaveError {
  public:
    using SaveError::SaveError;
};

// A protected value that does not open: tampered, truncated, or sealed with another key.
class ProtectedValueError : public SaveError {
  public:
    using SaveError::SaveError;
};

// A file of the app's data folder that cannot be read, written or deleted.
class FileError : public Error {
  public:
    using Error::Error;
};

}  // namespace plat::storage

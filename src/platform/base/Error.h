/*
 * Defines the platform's exception types, which derive from Error and so from std::runtime_error;
 * one handler for Error takes them all, while a narrower handler can pick a single kind.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace plat {

// Base of every error the platform raises; game code catches these at its edges.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class NullReferenceError : public Error {
  public:
    using Error::Error;
};

class ArgumentError : public Error {
  public:
    using Error::Error;
};

class InvalidOperationError : public Error {
  public:
    using Error::Error;
};

class AssetLoadError : public Error {
  public:
    // The base is initialised before the members, so the message is built from both strings before
    // they are moved from.
    AssetLoadError(std::string address, std::string reason)
        : Error("asset load failed: " + address + " (" + reason + ")"),
          address_(std::move(address)),
          reason_(std::move(reason)) {}
    const std::string& Address() const { return address_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string address_;
    std::string reason_;
};

class SaveError : public Error {
  public:
    using Error::Error;
};

}  // namespace plat

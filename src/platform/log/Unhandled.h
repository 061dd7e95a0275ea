#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace plat::log {

// The message of an exception, whatever was thrown.
inline std::string What(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Logs a failure that nobody handled, at error level: "Unhandled exception in <where>: <what>".
inline void Unhandled(std::string_view where, const std::exception_ptr& e) {
    Error("Unhandled exception in " + std::string(where) + ": " + What(e));
}

}  // namespace plat::log

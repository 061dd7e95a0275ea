#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/WireFormat.h"

// One MessagePack document of a value of any wire type.
// The writer starts at the size of the last document of the same type, a little over.
template <WireType T>
Bytes ToWire(const T& value) {
    static std::atomic<std::size_t> lastSize{0};
    const std::size_t hint = lastSize.load(std::memory_order_relaxed);
    WireWriter w(hint + hint / 8);
    Wire<T>::Write(w, value);
    Bytes document = w.Finish();
    lastSize.store(document.size(), std::memory_order_relaxed);
    return document;
}

// Reads one document; bytes after it are left unread, as a stream reader would.
template <WireType T>
T FromWire(std::span<const std::uint8_t> document) {
    WireReader r(document);
    T value{};
    Wire<T>::Read(r, value);
    return value;
}

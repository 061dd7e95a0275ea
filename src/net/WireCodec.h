#pragma once

#include <cstdint>
#include <span>

#include "net/WireFormat.h"

// One MessagePack document of a value of any wire type.
template <WireType T>
Bytes ToWire(const T& value) {
    WireWriter w;
    Wire<T>::Write(w, value);
    return w.Finish();
}

// Reads one document; bytes after it are left unread, as a stream reader would.
template <WireType T>
T FromWire(std::span<const std::uint8_t> document) {
    WireReader r(document);
    T value{};
    Wire<T>::Read(r, value);
    return value;
}

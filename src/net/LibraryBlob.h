#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/WireWriter.h"

// A picture-book blob of the login snapshot: one list of bools (element i: entry i + 1 is registered), framed
// exactly like a message body, plain below 64 bytes and as one LZ4 block from 64 bytes on.
Bytes EncodeLibraryBlob(const std::vector<bool>& flags);

// The flags a blob holds, or nothing when it holds a nil list. The blob comes from the server: a malformed
// one, or one whose block does not unpack to exactly its declared length, throws WireError.
std::optional<std::vector<bool>> DecodeLibraryBlob(std::span<const std::uint8_t> blob);

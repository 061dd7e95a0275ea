#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/WireCodec.h"

// The body of an RPC message: one MessagePack document, plain below 64 bytes, else one LZ4 block behind
// an ext 32 of type 99 that holds the uncompressed length.
inline constexpr std::size_t kCompressFrom = 64;
inline constexpr std::int8_t kLz4BlockType = 99;
// The largest document a body may unpack to: far above any real answer (the login snapshot is some tens of
// kilobytes), and small enough that the decoding budget of one document stays a bounded amount of memory.
inline constexpr std::int64_t kMaxDocumentSize = 8 * 1024 * 1024;

// Frames a document: C9, c + 5 (4 bytes, big-endian), 99, D2 and n (4 bytes), then the c bytes of the block.
Bytes FrameBody(Bytes document);
// The document inside a body: the body itself when plain, else the block decompressed into scratch. The
// declared length is checked before anything is allocated and must come out exactly.
std::span<const std::uint8_t> UnframeBody(std::span<const std::uint8_t> body, Bytes& scratch);

// A buffer for unframed documents that each thread keeps between messages; it lets go of what one
// unusually large message made it hold.
class BodyScratch {
  public:
    BodyScratch();
    ~BodyScratch();
    BodyScratch(const BodyScratch&) = delete;
    BodyScratch& operator=(const BodyScratch&) = delete;
    Bytes& Buffer() { return buffer_; }

  private:
    Bytes& buffer_;
};

template <WireType T>
Bytes EncodeBody(const T& envelope) {
    return FrameBody(ToWire(envelope));
}

template <WireType T>
T DecodeBody(std::span<const std::uint8_t> body) {
    BodyScratch scratch;
    return FromWire<T>(UnframeBody(body, scratch.Buffer()));
}

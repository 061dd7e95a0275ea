/*
 * Wraps a MessagePack document for the wire and unwraps it again. Short documents travel as they
 * are; longer ones become a MessagePack extension that holds the unpacked length as an integer,
 * followed by one LZ4 block. UnframeBody returns a view either into the body it was given or into
 * the scratch buffer, so both must outlive its use. BodyScratch lends one buffer per thread, which
 * saves an allocation for each compressed body.
 */
#include "net/MessageBody.h"

#include <lz4.h>

#include <limits>

#include "net/WireError.h"
#include "net/WireReader.h"

namespace {

constexpr std::size_t kHeaderSize = 11;  // C9, length (4), type, D2, n (4)
// An LZ4 block cannot unpack to more than 255 bytes per byte it holds.
constexpr std::int64_t kMaxRatio = 255;
constexpr std::size_t kScratchKept = 1024 * 1024;

void PutBigEndian32(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// The format bytes of MessagePack extensions: C7 to C9 carry an explicit length, D4 to D8 have a
// fixed one.
bool IsExtension(std::uint8_t format) {
    return (format >= 0xc7 && format <= 0xc9) || (format >= 0xd4 && format <= 0xd8);
}

}  // namespace

Bytes FrameBody(Bytes document) {
    if (document.size() < kCompressFrom) return document;
    if (document.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        throw WireError("document too large for one LZ4 block");
    }
    const int n = static_cast<int>(document.size());
    Bytes body(kHeaderSize + static_cast<std::size_t>(LZ4_compressBound(n)));
    const int c = LZ4_compress_default(reinterpret_cast<const char*>(document.data()),
                                       reinterpret_cast<char*>(body.data() + kHeaderSize), n,
                                       static_cast<int>(body.size() - kHeaderSize));
    if (c <= 0) throw WireError("LZ4 compression failed");
    body[0] = 0xc9;
    // The extension's length counts the D2 byte and the four bytes of n besides the block. A
    // 100-byte document that packs to 60 bytes declares 65 and makes a body of 71.
    PutBigEndian32(&body[1], static_cast<std::uint32_t>(c) + 5);
    body[5] = static_cast<std::uint8_t>(kLz4BlockType);
    body[6] = 0xd2;
    PutBigEndian32(&body[7], static_cast<std::uint32_t>(n));
    body.resize(kHeaderSize + static_cast<std::size_t>(c));
    return body;
}

std::span<const std::uint8_t> UnframeBody(std::span<const std::uint8_t> body, Bytes& scratch) {
    if (body.empty() || !IsExtension(body[0])) return body;
    WireReader outer(body);
    const WireReader::Ext ext = outer.ReadExt();
    // An extension of another type is a plain document in its own right and goes back untouched.
    if (ext.Type != kLz4BlockType) return body;

    // The peer's length is checked before it sizes anything, and the block is bounded by the extension.
    WireReader inner(ext.Body);
    const auto n = inner.ReadInt<std::int64_t>();
    const std::span<const std::uint8_t> block = inner.Rest();
    if (n < 0 || n > kMaxDocumentSize) throw WireError("compressed body declares a length out of range");
    // A 10-byte block, for example, may declare at most 2550 bytes. The product is taken in 64
    // bits, so a large block cannot overflow it.
    if (n > static_cast<std::int64_t>(block.size()) * kMaxRatio) {
        throw WireError("compressed body declares more than its block can hold");
    }
    if (block.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw WireError("compressed block too large");
    }
    scratch.resize(static_cast<std::size_t>(n));
    const int got =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(scratch.data()),
                            static_cast<int>(block.size()), static_cast<int>(n));
    // LZ4 returns a negative number for a malformed block, so this one test catches both damage
    // and a short result.
    if (got != n) throw WireError("compressed body does not unpack to its declared length");
    return scratch;
}

namespace {

Bytes& ThreadScratch() {
    thread_local Bytes buffer;
    return buffer;
}

}  // namespace

// Two BodyScratch objects on one thread share the same buffer: unframing through the second
// overwrites what a view from the first still shows.
BodyScratch::BodyScratch() : buffer_(ThreadScratch()) {}

// A buffer grown past 1 MiB is freed, so one large body does not hold its memory for the life of
// the thread; a smaller one is kept for reuse.
BodyScratch::~BodyScratch() {
    if (buffer_.capacity() > kScratchKept) Bytes().swap(buffer_);
}

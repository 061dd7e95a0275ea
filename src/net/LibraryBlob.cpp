/*
 * Packs a list of flags into a framed body and back; scratch outlives the decoding, which may read
 * from it.
 */
#include "net/LibraryBlob.h"

#include "net/MessageBody.h"
#include "net/WireCodec.h"

Bytes EncodeLibraryBlob(const std::vector<bool>& flags) {
    return FrameBody(ToWire(flags));
}

std::optional<std::vector<bool>> DecodeLibraryBlob(std::span<const std::uint8_t> blob) {
    BodyScratch scratch;
    return FromWire<std::optional<std::vector<bool>>>(UnframeBody(blob, scratch.Buffer()));
}

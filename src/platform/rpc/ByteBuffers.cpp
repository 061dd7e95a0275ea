/*
 * Copies raw bytes into a single-slice gRPC buffer and joins a buffer's slices back into one
 * string.
 */
#include "platform/rpc/ByteBuffers.h"

#include <vector>

namespace plat::rpc {

grpc::ByteBuffer ToByteBuffer(std::string_view bytes) {
    grpc::Slice slice(bytes.data(), bytes.size());
    return grpc::ByteBuffer(&slice, 1);
}

std::string ToBytes(const grpc::ByteBuffer& buffer) {
    std::vector<grpc::Slice> slices;
    std::string bytes;
    // A failed dump gives an empty string, the same as an empty body.
    if (!buffer.Dump(&slices).ok()) return bytes;
    bytes.reserve(buffer.Length());
    for (auto& s : slices) bytes.append(reinterpret_cast<const char*>(s.begin()), s.size());
    return bytes;
}

}  // namespace plat::rpc

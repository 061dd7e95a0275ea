#pragma once

#include <grpcpp/support/byte_buffer.h>

#include <string>
#include <string_view>

namespace plat::rpc {

// Raw bytes in and out of gRPC's buffers; both sides of a call carry bodies this way.
grpc::ByteBuffer ToByteBuffer(std::string_view bytes);
std::string ToBytes(const grpc::ByteBuffer& buffer);

}  // namespace plat::rpc

#include "net/WireWriter.h"

#include <algorithm>
#include <new>

// Out of line, so that the common write stays small enough to inline.
void WireWriter::Grow(std::size_t size) {
    const std::size_t wanted = std::max({capacity_ * 2, used_ + size, std::size_t{256}});
    auto* grown = static_cast<std::uint8_t*>(std::realloc(data_, wanted));
    if (!grown) throw std::bad_alloc();
    data_ = grown;
    capacity_ = wanted;
}

#include "net/WireWriter.h"

#include <algorithm>

// Out of line, so that the common write stays small enough to inline.
void WireWriter::Sink::Grow(std::size_t size) {
    out.resize(std::max({out.size() * 2, used + size, std::size_t{256}}));
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace plat::storage {

// An open POSIX file descriptor, closed when the handle goes. Reads and writes retry interrupted and
// partial transfers.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    bool WriteAll(std::span<const uint8_t> bytes);
    // Reads to the end of the file, or until limit bytes are in; false on a read error.
    bool ReadAll(std::vector<uint8_t>& bytes, size_t limit = std::numeric_limits<size_t>::max());
    bool Close();

  private:
    int fd_;
};

}  // namespace plat::storage

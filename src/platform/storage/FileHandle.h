#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

    // Writes the bytes to a new file beside `file` (its name and a random suffix, mode 0600), synced to the
    // disk when durable. Its path, or an empty path with errno set and nothing left behind. Any thread.
    static std::filesystem::path WriteBeside(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                             bool durable);
    // Replaces the file as a whole with a file written beside it and renamed over it, so a reader sees the old
    // file or the new one. False with errno set, nothing left beside it. Any thread.
    static bool Replace(const std::filesystem::path& file, std::span<const uint8_t> bytes, bool durable = false);

    // Makes the file owner-only (mode 0600) before another writer opens it: created so when it is absent,
    // narrowed when it is there. Any thread.
    static void CreateOwnerOnly(const std::filesystem::path& file);
    // Renames the file (or whatever stands at the path) to <file>.broken, or .broken.1, .2 ... so that an
    // earlier one set aside is never replaced. The new path, or an empty one when it cannot be renamed.
    static std::filesystem::path SetAside(const std::filesystem::path& file);

  private:
    int fd_;
};

}  // namespace plat::storage

/*
 * Moves whole buffers through a POSIX descriptor and builds file replacement on top of that.
 * Replace relies on WriteBeside to finish and close a temporary file before renaming it into
 * place. Both save errno before cleaning up, since unlink may overwrite the cause the caller
 * needs.
 */
#include "platform/storage/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace plat::storage {

FileHandle::~FileHandle() {
    Close();
}

bool FileHandle::WriteAll(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, so a write that makes no progress cannot loop forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FileHandle::ReadAll(std::vector<uint8_t>& bytes, size_t limit) {
    constexpr size_t kChunk = 64 * 1024;
    bytes.clear();
    while (bytes.size() < limit) {
        size_t at = bytes.size();
        // With limit 33 and a 32-byte file, the first pass asks for 33 and gets 32, the second
        // asks for 1 and gets 0, the end.
        bytes.resize(at + std::min(kChunk, limit - at));
        ssize_t n = ::read(fd_, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) {
            // Drops the room just added; otherwise its zeros would pass for data read.
            bytes.resize(at);
            continue;
        }
        if (n < 0) return false;
        bytes.resize(at + static_cast<size_t>(n));
        if (n == 0) break;
    }
    return true;
}

bool FileHandle::Close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    // Cleared even when close fails, so the destructor never closes a number that may since belong
    // to another file.
    fd_ = -1;
    return rc == 0;
}

std::filesystem::path FileHandle::WriteBeside(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                              bool durable) {
    // The same folder keeps the later rename within one file system; mkostemp fills in the X's in
    // place.
    std::string temp = file.string() + ".XXXXXX";
    FileHandle fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.IsOpen()) return {};
    // Set again, exactly: the umask only narrows the mode the file was made with.
    bool written =
        ::fchmod(fd.Get(), 0600) == 0 && fd.WriteAll(bytes) && (!durable || ::fsync(fd.Get()) == 0) && fd.Close();
    // Close is part of the test because some write errors surface only there.
    if (!written) {
        int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return {};
    }
    return temp;
}

bool FileHandle::Replace(const std::filesystem::path& file, std::span<const uint8_t> bytes, bool durable) {
    auto temp = WriteBeside(file, bytes, durable);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), file.c_str()) == 0) return true;
    int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

void FileHandle::CreateOwnerOnly(const std::filesystem::path& file) {
    // O_NOFOLLOW makes a symbolic link fail to open, so its target's mode stays untouched.
    FileHandle fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.IsOpen()) ::fchmod(fd.Get(), 0600);
}

std::filesystem::path FileHandle::SetAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::string aside = file.string() + ".broken";
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
        aside = file.string() + ".broken." + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    return aside;
}

}  // namespace plat::storage

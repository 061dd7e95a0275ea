#include "platform/storage/KeyProvider.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/FileHandle.h"
#include "platform/storage/StorageError.h"

namespace plat::storage {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what) {
    auto message = fmt::format("save key file {}: {}: {}", file.string(), what, std::strerror(errno));
    log::Warning(message);
    throw SaveError(message);
}

// A key file that holds no key is kept for whoever wants to look at it, renamed, never deleted: a new key
// takes its place, so what was sealed with it reads as absent and is saved anew once, instead of failing
// at every start.
void SetAsideKeyFile(const std::filesystem::path& file, std::string_view why) {
    const auto aside = FileHandle::SetAside(file);
    if (aside.empty()) Fail(file, fmt::format("{}, and cannot be set aside", why));
    log::Warning(fmt::format("save key file {} {}; it was set aside as {} and a new key is made", file.string(), why,
                             aside.string()));
}

// Reads the key file; nothing when it does not exist or was set aside.
std::optional<SaveKey> ReadKeyFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        SetAsideKeyFile(file, "cannot be examined");
        return std::nullopt;
    }
    // A link could lend the key of another file or app; only a plain file of our own is a key.
    if (S_ISLNK(info.st_mode)) {
        SetAsideKeyFile(file, "is a symbolic link, refused");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SetAsideKeyFile(file, "is not a regular file");
        return std::nullopt;
    }
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.IsOpen()) {
        if (errno == ENOENT) return std::nullopt;
        SetAsideKeyFile(file, fmt::format("cannot be opened ({})", std::strerror(errno)));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // One byte more than a key, to tell a longer file from a key.
    bool read = fd.ReadAll(bytes, SaveKey::kSize + 1);
    int readErrno = errno;
    const auto size = bytes.size();
    std::optional<SaveKey> key;
    if (read && size == SaveKey::kSize) {
        key.emplace(std::span<const uint8_t, SaveKey::kSize>(bytes.data(), SaveKey::kSize));
    }
    bytes.resize(bytes.capacity());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!read) {
        SetAsideKeyFile(file, fmt::format("cannot be read ({})", std::strerror(readErrno)));
    } else if (!key) {
        SetAsideKeyFile(file, size > SaveKey::kSize ? std::string("is longer than a key")
                                                    : fmt::format("is malformed ({} bytes)", size));
    }
    return key;
}

// Writes a new key beside the file and links it into place, so the key file is never seen half written
// and an existing one is never replaced. Returns false when another creator got there first.
bool CreateKeyFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::array<uint8_t, SaveKey::kSize> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        log::Warning("save key: random source failed");
        throw SaveError("save key: random source failed");
    }
    auto temp = FileHandle::WriteBeside(file, bytes, true);
    int writeErrno = errno;
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (temp.empty()) {
        errno = writeErrno;
        Fail(file, "cannot write a new key beside it");
    }
    int linked = ::link(temp.c_str(), file.c_str());
    int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        if (linkErrno == EEXIST) return false;
        errno = linkErrno;
        Fail(file, "cannot create");
    }
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) ::fsync(dir.Get());
    return true;
}

}  // namespace

SaveKey::SaveKey(std::span<const uint8_t, kSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}
SaveKey::SaveKey(const SaveKey& other) = default;
SaveKey& SaveKey::operator=(const SaveKey& other) = default;
SaveKey::~SaveKey() {
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

KeyProvider::KeyProvider(Source source) : source_(std::move(source)) {}

KeyProvider KeyProvider::FromFile(std::filesystem::path file) {
    auto missing = std::make_shared<bool>(false);
    KeyProvider provider([file = std::move(file), missing] {
        for (;;) {
            if (auto key = ReadKeyFile(file)) return *key;
            if (CreateKeyFile(file)) *missing = true;
        }
    });
    provider.missing_ = std::move(missing);
    return provider;
}

KeyProvider KeyProvider::FromBytes(std::span<const uint8_t, SaveKey::kSize> bytes) {
    SaveKey key(bytes);
    return KeyProvider([key] { return key; });
}

const SaveKey& KeyProvider::Key() {
    if (!key_) key_.emplace(source_());
    return *key_;
}

}  // namespace plat::storage

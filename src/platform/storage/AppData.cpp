/*
 * Keeps file access inside one root folder. Each call that takes a path first sends it through
 * FullPath, which refuses bad text, joins the rest to the root and then checks where links lead;
 * only the resulting absolute path reaches the file system. Writes skip a file that already holds
 * the bytes, and otherwise replace it. The root and its resolved form are kept in function statics
 * without a lock.
 */
#include "platform/storage/AppData.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/Error.h"
#include "platform/storage/FileHandle.h"
#include "platform/storage/StorageError.h"

namespace plat::storage {
namespace fs = std::filesystem;
namespace {

fs::path DefaultRoot() {
    // A variable that is set but empty counts as unset. With neither variable, the root is
    // "appdata" under the working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "vandrelis";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/vandrelis";
    std::error_code ec;
    return fs::absolute("appdata", ec);
}

fs::path& RootSetting() {
    // The environment is read once, on the first use; later changes to it have no effect.
    static fs::path root = DefaultRoot();
    return root;
}

[[noreturn]] void Refuse(std::string_view why) {
    throw ArgumentError(fmt::format("app data path refused: {}", why));
}

[[noreturn]] void FailOn(std::string_view what, std::string_view path, std::string_view reason) {
    throw FileError(fmt::format("app data file {}: {}: {}", path, what, reason));
}

// A trailing separator would read as an empty last part.
fs::path WithoutTrailingSeparator(const fs::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

// Compares whole path parts, not characters: with the root /data/app, /data/app/x and /data/app
// itself pass, while /data/app2 does not.
bool IsUnder(const fs::path& path, const fs::path& root) {
    auto folder = WithoutTrailingSeparator(root);
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// The root as its links resolve, looked up once per root: every file call checks against it. A root
// re-pointed meanwhile only makes the check refuse more.
const fs::path& RealRoot(const fs::path& root) {
    static fs::path of, real;
    if (real.empty() || of != root) {
        std::error_code ec;
        auto resolved = fs::weakly_canonical(root, ec);
        real = ec ? root : resolved;
        // After a failure the key stays empty, so the next call tries to resolve the root again
        // instead of keeping the unresolved one.
        of = ec ? fs::path() : root;
    }
    return real;
}

// True when the path is a plain file of ours (mode 0600) that holds exactly these bytes. Rewriting such a
// file would cost a create, a rename and the flush the file system starts on a rename over a file.
bool AlreadyHolds(const fs::path& full, std::span<const uint8_t> bytes) {
    // O_NOFOLLOW makes the open fail when the last part is a link, so a link never counts as
    // already written.
    FileHandle fd(::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    // The size is compared before any byte is read, so a file of another length costs no read.
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0600 ||
        static_cast<uint64_t>(st.st_size) != bytes.size())
        return false;
    std::vector<uint8_t> held;
    return fd.ReadAll(held, bytes.size() + 1) && std::equal(held.begin(), held.end(), bytes.begin(), bytes.end());
}

}  // namespace

fs::path AppData::Root() {
    return RootSetting();
}

void AppData::SetRoot(fs::path root) {
    if (root.empty()) throw ArgumentError("app data root is empty");
    // Made absolute now, so a later change of working directory does not move the root.
    // /tmp/x/../data/ becomes /tmp/data.
    RootSetting() = WithoutTrailingSeparator(fs::absolute(root).lexically_normal());
}

fs::path AppData::FullPath(std::string_view path) {
    if (path.empty()) Refuse("the path is empty");
    if (path.find('\0') != std::string_view::npos) Refuse("the path holds NUL");
    if (path.find('\\') != std::string_view::npos) Refuse(fmt::format("{} holds a backslash", path));
    fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_path()) Refuse(fmt::format("{} is absolute", path));
    for (const auto& part : relative) {
        // Refused even where the path would stay inside, as in a/../b.
        if (part == "..") Refuse(fmt::format("{} climbs out with \"..\"", path));
    }
    auto root = Root();
    auto full = (root / relative).lexically_normal();
    // Links inside the folder may point anywhere; what they resolve to must still lie under the root.
    std::error_code ec;
    const auto& realRoot = RealRoot(root);
    // The weak form resolves the part that exists and appends the rest, so a file not yet written
    // can be checked too.
    auto realFull = fs::weakly_canonical(full, ec);
    if (!ec && !IsUnder(realFull, realRoot)) Refuse(fmt::format("{} leads out of the app data folder", path));
    return full;
}

void AppData::WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes) {
    auto full = FullPath(path);
    std::error_code ec;
    // Folders that already exist are not an error here.
    fs::create_directories(full.parent_path(), ec);
    if (ec) FailOn("cannot create its folder", path, ec.message());
    if (AlreadyHolds(full, bytes)) return;
    if (!FileHandle::Replace(full, bytes)) FailOn("cannot be written", path, std::strerror(errno));
}

void AppData::WriteAllBytes(std::string_view path, std::string_view bytes) {
    WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> AppData::ReadAllBytes(std::string_view path) {
    auto full = FullPath(path);
    FileHandle fd(::open(full.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) FailOn("cannot be read", path, std::strerror(errno));
    std::vector<uint8_t> bytes;
    if (!fd.ReadAll(bytes)) FailOn("cannot be read", path, std::strerror(errno));
    return bytes;
}

bool AppData::Exists(std::string_view path) {
    std::error_code ec;
    // A refused path still throws, but a failed lookup reads as false. A folder counts as
    // existing.
    return fs::exists(FullPath(path), ec);
}

void AppData::Delete(std::string_view path) {
    std::error_code ec;
    fs::remove(FullPath(path), ec);
    if (ec) FailOn("cannot be deleted", path, ec.message());
}

void AppData::DeleteFilesUnder(std::string_view folder) {
    auto full = FullPath(folder);
    std::error_code ec;
    // A missing folder or a plain file leaves nothing to do and is not an error.
    if (!fs::is_directory(full, ec)) return;
    // The paths are collected before anything is removed, so the walk never runs over a folder
    // that is changing, and a failed listing deletes nothing.
    std::vector<fs::path> files;
    // The walk does not enter linked folders; a link is removed like a file.
    for (fs::recursive_directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status().type() != fs::file_type::directory) files.push_back(it->path());
    }
    if (ec) FailOn("cannot be listed", folder, ec.message());
    for (const auto& file : files) {
        // False without an error means the file was already gone, which is fine. The first real
        // failure throws and leaves the remaining files in place.
        if (!fs::remove(file, ec) && ec) FailOn("cannot be deleted", file.string(), ec.message());
    }
}

std::string AppData::SafeFileName(std::string_view name) {
    if (name.empty()) throw ArgumentError("file name is empty");
    std::string safe;
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so a byte above 7F gives exactly two hex digits: C3 becomes "_C3".
        auto c = static_cast<unsigned char>(name[i]);
        // A dot is kept except in front, so "a.b" stays as it is, while ".b" becomes "_2Eb"; "."
        // and ".." can therefore never come out.
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    (c == '.' && i > 0);
        if (kept) {
            safe += static_cast<char>(c);
        } else {
            // The fixed width keeps the escape unambiguous: "a_b" becomes "a_5Fb", and a literal
            // "a_5Fb" becomes "a_5F5Fb".
            safe += fmt::format("_{:02X}", c);
        }
    }
    return safe;
}

}  // namespace plat::storage

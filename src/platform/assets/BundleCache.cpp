/*
 * Keeps downloaded bundles on disk and hands one back only when its bytes match the size and
 * SHA-256 in a BundleInfo. Download streams the HTTP body into a part file while hashing it, then
 * renames that file to the name ReadValid later opens. ReadValid and IsValid repeat the whole
 * check on each call, since no earlier result is remembered. Besides the files, calls share two
 * atomic counters: one numbers the part files, the other tells running downloads to stop.
 */
#include "platform/assets/BundleCache.h"

#include <fmt/format.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "platform/http/HttpClient.h"
#include "platform/storage/AppData.h"
#include "platform/storage/FileHandle.h"
#include "platform/storage/Sha256.h"

namespace plat::assets {
namespace {

namespace fs = std::filesystem;

// Concurrent writers of one file (a load and a label download of the same bundle) each get a part file.
fs::path PartFile(const fs::path& file) {
    // The counter is shared by the whole process, so two downloads of ui.bundle write to
    // ui.bundle.0.part and ui.bundle.1.part.
    static std::atomic<uint64_t> next{0};
    return file.string() + fmt::format(".{}.part", next.fetch_add(1));
}

fs::path BundleFile(const fs::path& dir, const BundleInfo& info) {
    return dir / (info.name + ".bundle");
}

// A counter rather than a flag: a download compares it with the value read at its own start, so a
// cancel stops those in flight while later ones run without any reset.
std::atomic<uint64_t> g_cancelled{0};

}  // namespace

fs::path BundleCache::Root() {
    return storage::AppData::Root() / "asset-cache";
}
fs::path BundleCache::CatalogsDir() {
    return Root() / "catalogs";
}
fs::path BundleCache::BundlesDir() {
    return Root() / "bundles";
}

std::optional<std::string> BundleCache::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, which differs from the nullopt of a file that cannot be
    // opened.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> BundleCache::ReadValid(const fs::path& dir, const BundleInfo& info) {
    std::error_code ec;
    auto file = BundleFile(dir, info);
    // The size test is the cheap one, so a truncated file is turned down without being read or
    // hashed. A missing file sets ec and ends here too.
    auto size = fs::file_size(file, ec);
    if (ec || static_cast<int64_t>(size) != info.size) return std::nullopt;
    auto bytes = ReadFile(file);
    if (!bytes || storage::Sha256::Hex(*bytes) != info.sha256) return std::nullopt;
    return bytes;
}

bool BundleCache::IsValid(const fs::path& dir, const BundleInfo& info) {
    // Reads and hashes the whole file, so it costs as much as ReadValid; call ReadValid when the
    // bytes are needed as well.
    return ReadValid(dir, info).has_value();
}

void BundleCache::CancelDownloads() {
    ++g_cancelled;
}

bool BundleCache::WriteAtomically(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return storage::FileHandle::Replace(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string BundleCache::Download(const std::string& baseUrl, const BundleInfo& info, const fs::path& dir,
                                  const std::function<void(int64_t)>& progress) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    auto file = BundleFile(dir, info);
    auto part = PartFile(file);
    uint64_t generation = g_cancelled.load();
    std::string error;
    {
        // The file is created before the stream opens it, because truncating an existing file
        // leaves its permissions as they are.
        storage::FileHandle::CreateOwnerOnly(part);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + part.filename().string();
        storage::Sha256 hash;
        int64_t written = 0;
        http::Options options;
        options.maxBodyBytes = static_cast<size_t>(info.size);
        options.sink = [&](std::string_view chunk) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            hash.Update(chunk);
            written += static_cast<int64_t>(chunk.size());
            // False asks Fetch to stop, either after a failed write or once CancelDownloads has
            // moved the counter on.
            return out && g_cancelled.load() == generation;
        };
        if (progress) options.progress = [&](uint64_t received, uint64_t) { progress(static_cast<int64_t>(received)); };
        http::Request request;
        request.url = baseUrl + "/bundles/" + info.name + ".bundle";
        auto response = http::Fetch(request, options);
        // Flushing now lets a write error still held in the buffer show up in the stream test
        // below.
        out.flush();
        // Causes are tested before symptoms: a failed request would also give a wrong length and
        // hash, so its own problem is reported first.
        if (!response.error.empty() || response.status != 200)
            error = response.Problem();
        else if (!out)
            error = "cannot write " + part.filename().string();
        else if (written != info.size)
            error = fmt::format("{} of {} bytes", written, info.size);
        else if (hash.HexDigest() != info.sha256)
            error = "SHA-256 mismatch";
    }
    if (error.empty()) {
        // The stream was closed at the end of the block above, before the move. An older file of
        // the same name is replaced.
        fs::rename(part, file, ec);
        if (ec) error = "cannot move " + part.filename().string() + " into place";
    }
    // A failed removal only sets ec, so the caller still gets the first error.
    if (!error.empty()) fs::remove(part, ec);
    return error;
}

}  // namespace plat::assets

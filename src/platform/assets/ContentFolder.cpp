/*
 * Turns a directory described by content.json into bundles ready to publish. ContentFolder::Read
 * parses the group list and walks each group's folder, noting addresses and paths but not file
 * contents. PublishFolder then reads the files of the groups that are not resources, makes an
 * AssetEntry from each and passes the bundles to Publish. One suffix table decides both the
 * address of a file and how its bytes are read. Malformed input ends the whole read with
 * ContentFormatError, while a refused address costs only that file.
 */
#include "platform/assets/ContentFolder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/assets/Address.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/ContentFormatError.h"
#include "platform/assets/EntryJson.h"
#include "platform/http/ImageSize.h"
#include "platform/log/Log.h"

namespace plat::assets {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// How a file's bytes become an entry. An Image yields only its width and height; the picture data
// is not kept in the entry.
enum class Body { Json, Text, Bytes, Image };

// SpecFromFile uses the kind of Json rows only; for the other bodies it sets the kind itself.
struct Suffix {
    std::string_view suffix;
    AssetKind kind;
    Body body;
};

// The longest suffix that matches wins, so "x.clip.json" is a clip and "x.json" a text.
constexpr std::array<Suffix, 14> kSuffixes = {{
    {".template.json", AssetKind::Template, Body::Json},
    {".atlas.json", AssetKind::Atlas, Body::Json},
    {".sprite.json", AssetKind::Sprite, Body::Json},
    {".texture.json", AssetKind::Texture, Body::Json},
    {".clip.json", AssetKind::Clip, Body::Json},
    {".anim.json", AssetKind::Animation, Body::Json},
    {".png", AssetKind::Texture, Body::Image},
    {".jpg", AssetKind::Texture, Body::Image},
    {".jpeg", AssetKind::Texture, Body::Image},
    {".json", AssetKind::Text, Body::Text},
    {".txt", AssetKind::Text, Body::Text},
    {".csv", AssetKind::Text, Body::Text},
    {".bytes", AssetKind::Text, Body::Bytes},
    {".mp4", AssetKind::Text, Body::Bytes},
}};

// The name must be longer than the suffix, so a bare ".png" matches nothing, and case counts. For
// "x.clip.json" both ".clip.json" (10 characters) and ".json" (5) match, and the length test keeps
// the first whatever the table order. Null means no match.
const Suffix* SuffixOf(std::string_view name) {
    const Suffix* best = nullptr;
    for (const auto& s : kSuffixes)
        if (name.size() > s.suffix.size() && name.ends_with(s.suffix) &&
            (!best || s.suffix.size() > best->suffix.size()))
            best = &s;
    return best;
}

// Binary mode matters: text mode may translate line endings on some platforms and damage images.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentFormatError("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests the last path component only, so files inside a folder whose name starts with a dot are
// still taken.
bool Skipped(const fs::path& file) {
    auto name = file.filename().string();
    return name.empty() || name.front() == '.' || name == "README.md";
}

std::vector<ContentFile> FilesUnder(const fs::path& root, const fs::path& folder) {
    std::vector<ContentFile> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || Skipped(entry.path())) continue;
        // Generic form gives forward slashes on every platform, so addresses do not depend on
        // where the folder is read.
        auto relative = entry.path().lexically_relative(folder).generic_string();
        auto address = AddressOfFile(relative);
        if (auto problem = AddressProblem(address)) {
            log::Warning("assets: " + (root / relative).string() + " skipped: address " + *problem);
            continue;
        }
        out.push_back({address, entry.path()});
    }
    // Directory iteration has no fixed order; sorting makes it repeatable by address. "a.png" and
    // "a.clip.json" share the address "a" and both stay.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
    return out;
}

ContentFolder::Group ReadGroup(const fs::path& dir, const json& g) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
        throw ContentFormatError("content.json: a group has no name");
    ContentFolder::Group group;
    group.name = g["name"].get<std::string>();
    if (!IsSafeBundleName(group.name)) throw ContentFormatError("content.json: group name " + group.name + " refused");
    // A missing or non-string "folder" falls back to the group's name.
    std::string folder = g.contains("folder") && g["folder"].is_string() ? g["folder"].get<std::string>() : group.name;
    // Must come before the join below, where an absolute folder would replace dir altogether.
    if (AddressProblem(folder)) throw ContentFormatError("content.json: folder " + folder + " refused");
    if (g.contains("labels")) {
        if (!g["labels"].is_array()) throw ContentFormatError("content.json: labels of " + group.name);
        // Entries that are not strings are dropped without an error, unlike a "labels" value that
        // is not a list.
        for (const auto& l : g["labels"])
            if (l.is_string()) group.labels.push_back(l.get<std::string>());
    }
    // Only a JSON true counts; 1 or "true" leaves the group an ordinary one.
    group.resources = g.contains("resources") && g["resources"].is_boolean() && g["resources"].get<bool>();
    auto path = dir / folder;
    // Without this check the directory iterator would throw a filesystem error in place of
    // ContentFormatError.
    if (!fs::is_directory(path)) throw ContentFormatError("content.json: no folder " + path.string());
    group.files = FilesUnder(dir, path);
    return group;
}

}  // namespace

std::string AddressOfFile(std::string_view relativePath) {
    if (const auto* s = SuffixOf(relativePath))
        return std::string(relativePath.substr(0, relativePath.size() - s->suffix.size()));
    // With no known suffix, only a dot in the last component is cut. In "v1.2/readme" the dot is
    // at 2 and the slash at 4, so the text stays whole; "fonts/a.ttf" has them at 7 and 5 and
    // becomes "fonts/a".
    auto slash = relativePath.rfind('/');
    auto dot = relativePath.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1))
        return std::string(relativePath.substr(0, dot));
    return std::string(relativePath);
}

AssetEntry SpecFromFile(std::string_view fileName, std::string bytes) {
    const auto* suffix = SuffixOf(fileName);
    // An unknown suffix is no error: the file becomes a binary text asset.
    Body body = suffix ? suffix->body : Body::Bytes;
    AssetEntry spec;
    switch (body) {
        case Body::Json: {
            // Exceptions are switched off here, so bad JSON comes back as a discarded value and is
            // reported as ContentFormatError.
            json j = json::parse(bytes, nullptr, false);
            if (j.is_discarded()) throw ContentFormatError(std::string(fileName) + ": not JSON");
            // The suffix cannot be null here, since Body::Json comes only from a table row.
            return detail::SpecFromJson(suffix->kind, false, j, fileName);
        }
        case Body::Image: {
            auto size = http::ReadImageSize(bytes);
            if (!size) throw ContentFormatError(std::string(fileName) + ": not a readable PNG or JPEG");
            return {.kind = AssetKind::Texture, .width = size->width, .height = size->height};
        }
        case Body::Text:
            return {.kind = AssetKind::Text, .payload = std::move(bytes)};
        case Body::Bytes:
            return {.kind = AssetKind::Text, .payload = std::move(bytes), .binary = true};
    }
    return spec;
}

ContentFolder ContentFolder::Read(const fs::path& dir) {
    auto text = ReadFile(dir / "content.json");
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentFormatError("content.json: not a JSON object");
    ContentFolder folder;
    folder.id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "content";
    if (!j.contains("bundles") || !j["bundles"].is_array()) throw ContentFormatError("content.json: no bundle list");
    // Groups keep their order in content.json, and one bad group abandons the whole read.
    for (const auto& g : j["bundles"]) folder.groups.push_back(ReadGroup(dir, g));
    return folder;
}

PublishedContent PublishFolder(const fs::path& dir) {
    auto folder = ContentFolder::Read(dir);
    std::vector<LabelledBundle> bundles;
    for (const auto& group : folder.groups) {
        if (group.resources) continue;
        Bundle bundle(group.name);
        // The bare file name is enough to find the suffix, so errors from SpecFromFile show the
        // name without its folder.
        for (const auto& file : group.files)
            bundle.Add(file.address, SpecFromFile(file.path.filename().string(), ReadFile(file.path)));
        bundles.push_back({std::move(bundle), group.labels});
    }
    return Publish(folder.id, bundles);
}

}  // namespace plat::assets

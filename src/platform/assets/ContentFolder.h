#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetEntry.h"
#include "platform/assets/Catalog.h"

namespace plat::assets {

struct ContentFile {
    std::string address;  // the path under its group's folder, without the kind suffix
    std::filesystem::path path;
};

// A content folder: content.json names its groups ({"id", "bundles": [{"name", "folder",
// "labels", "resources"}]}); every file under a group's folder is one asset, its kind told by its
// name's suffix (assets/README.md). A resources group fills the resource namespace.
struct ContentFolder {
    struct Group {
        std::string name;
        std::vector<std::string> labels;
        bool resources = false;
        std::vector<ContentFile> files;
    };
    std::string id;
    std::vector<Group> groups;

    // Throws ContentFormatError for a missing or malformed content.json, or a group folder that
    // is absent or leaves the content folder. Files with a refused address are skipped.
    static ContentFolder Read(const std::filesystem::path& dir);
};

// The asset a content file holds, by its name's suffix. Throws ContentFormatError.
AssetEntry SpecFromFile(std::string_view fileName, std::string bytes);
// The file's address: its name without the kind suffix ("Attack.clip.json" -> "Attack").
std::string AddressOfFile(std::string_view relativePath);

// Reads every file of the non-resource groups into one bundle per group, with the catalog over
// them: what a content server offers for the folder.
PublishedContent PublishFolder(const std::filesystem::path& dir);

}  // namespace plat::assets

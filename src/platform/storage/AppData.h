#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::storage {

// The application's data folder. Game code names files by paths relative to the root; a path that is
// empty, absolute, holds "..", a backslash or NUL, or leads out of the root through a link throws
// ArgumentError. Failed file operations throw FileError. Main thread only.
class AppData {
  public:
    // A setting: the engine configuration sets it, tests point it at a temporary folder. Until set it is
    // $XDG_DATA_HOME/vandrelis, or ~/.local/share/vandrelis.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);

    // The checked absolute path, for players and loaders that open files themselves.
    static std::filesystem::path FullPath(std::string_view path);

    // Replaces the file as a whole (written beside it, then renamed); missing folders are created. A file of
    // ours that already holds exactly these bytes is left as it is.
    static void WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes);
    static void WriteAllBytes(std::string_view path, std::string_view bytes);
    static std::vector<uint8_t> ReadAllBytes(std::string_view path);
    static bool Exists(std::string_view path);
    // Deletes a file or an empty folder; a missing one is not an error.
    static void Delete(std::string_view path);
    // Deletes every file in the folder and all its subfolders; the folders stay. Links are removed, not followed.
    static void DeleteFilesUnder(std::string_view folder);

    // A file name of [A-Za-z0-9._-] only. Distinct names stay distinct: '_' is the escape character, and each
    // other byte, '_' itself and a leading '.' become "_XX" (hex). Throws ArgumentError for an empty name.
    static std::string SafeFileName(std::string_view name);
};

}  // namespace plat::storage

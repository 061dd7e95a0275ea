/*
 * Keeps one process-wide set of injected faults and preparation delays, which the static functions
 * write and query by path. Entries last until Reset, so one test's settings reach the next unless
 * it is called.
 */
#include "platform/video/VideoFaults.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace plat {
namespace {

struct Settings {
    std::map<std::string, VideoFault> faults;
    std::map<std::string, int> frames;
    int defaultFrames = VideoFaults::kDefaultPrepareFrames;
};

Settings& Get() {
    static Settings settings;
    return settings;
}

// Normalizes the text alone, without touching the disk: "a/./b/../clip.mp4" becomes "a/clip.mp4",
// but a relative path does not match its absolute form.
std::string Key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

template <class V>
const V* Lookup(const std::map<std::string, V>& table, const std::string& path) {
    // The full path wins over the bare name. An entry "clip.mp4" serves that file in any folder,
    // while "a/clip.mp4" does not serve "b/clip.mp4".
    if (auto it = table.find(Key(path)); it != table.end()) return &it->second;
    auto name = std::filesystem::path(path).filename().string();
    if (auto it = table.find(name); it != table.end()) return &it->second;
    return nullptr;
}

}  // namespace

void VideoFaults::Inject(const std::string& path, VideoFault fault) {
    Get().faults[Key(path)] = fault;
}

VideoFault VideoFaults::For(const std::string& path) {
    auto* f = Lookup(Get().faults, path);
    // An entry of None is still a match, so it can exempt one path from a fault set by file name.
    return f ? *f : VideoFault::None;
}

void VideoFaults::SetPrepareFrames(int frames) {
    Get().defaultFrames = std::max(frames, 0);
}

void VideoFaults::SetPrepareFrames(const std::string& path, int frames) {
    Get().frames[Key(path)] = std::max(frames, 0);
}

int VideoFaults::PrepareFramesFor(const std::string& path) {
    auto* f = Lookup(Get().frames, path);
    return f ? *f : Get().defaultFrames;
}

void VideoFaults::Reset() {
    // Also restores the default frame count.
    Get() = Settings{};
}

}  // namespace plat

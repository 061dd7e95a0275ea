#pragma once

#include <string>

namespace plat {

enum class VideoFault {
    None,
    NeverPrepares,  // preparation never completes
    NeverPlays,     // prepares, but playback never starts
    Error,          // preparation raises ErrorReceived
};

// Test doubles for the video player, per file: faults and the preparation latency. A path
// matches the player's file by its full path or by its file name. Cleared when the engine stops.
class VideoFaults {
  public:
    static constexpr int kDefaultPrepareFrames = 2;

    static void Inject(const std::string& path, VideoFault fault);
    static VideoFault For(const std::string& path);
    static void SetPrepareFrames(int frames);
    static void SetPrepareFrames(const std::string& path, int frames);
    static int PrepareFramesFor(const std::string& path);
    static void Reset();
};

}  // namespace plat

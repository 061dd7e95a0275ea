#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace plat {

enum class EngineMode {
    Virtual,   // fixed steps, as fast as pumped; the wall clock is the epoch plus virtual real time
    Realtime,  // measured steps paced to the target frame rate; the system clock
};

// 2025-01-01 03:00:00 UTC (noon at +09:00), in 100 ns ticks since 0001-01-01.
inline constexpr int64_t kDefaultEpochUtcTicks = 638712972000000000LL;

struct EngineConfig {
    EngineMode mode = EngineMode::Virtual;
    int64_t stepMicros = 33'333;         // virtual mode: 30 frames per second
    std::filesystem::path appData;       // empty: the storage default
    std::optional<int> timeZoneMinutes;  // empty: the system zone
    int64_t epochUtcTicks = kDefaultEpochUtcTicks;
    uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::filesystem::path contentDirectory;
    std::string remoteContentUrl;
    std::string identityEndpoint;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
    bool consoleLog = false;  // always on in real-time mode
    std::string logFile;
    // Runs once before the first scene loads; the game registers its scenes and serializers here.
    std::function<void()> beforeFirstScene;
    std::string firstScene;  // loaded (Single) when set
};

}  // namespace plat

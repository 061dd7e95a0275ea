#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Vector2.h"

namespace plat {

// Input for the real-time executable, read from a JSON file: an array of events, each due at a
// frame ("frame": n) or at a real time since start ("ms": t), with its kind and where it lands:
//   {"frame": 90, "kind": "tap", "path": "Canvas/Start"}
//   {"ms": 4000, "kind": "click", "path": "Canvas/Popup/OK"}
//   {"ms": 5000, "kind": "flick", "path": "Battle/Unit1", "vx": 0, "vy": 40}
//   {"frame": 12, "kind": "touch", "x": 540, "y": 960}
// Kinds: touch, tap, flick, click, pointerDown, pointerUp. Paths are resolved when the event is
// due; one that finds no active object is logged and the event still lands as a press.
class InputScript {
public:
    struct Entry {
        std::optional<int64_t> frame;
        std::optional<int64_t> ms;
        std::string kind;
        std::string path;
        Vector2 point;
        Vector2 vector;
    };

    // A malformed file or entry gives nothing, with a warning naming the problem.
    static std::optional<InputScript> Parse(std::string_view json);
    static std::optional<InputScript> LoadFile(const std::filesystem::path& file);

    const std::vector<Entry>& Entries() const { return entries_; }
    // Queues the entries that are due by the current frame and real time, in file order.
    void QueueDue();
    bool Finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

}  // namespace plat

#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace plat::log {

struct LogLine {
    Level level;
    std::string message;
    int64_t frame;
    std::thread::id thread;
};

// Thread-safe in-memory sink for tests. Attached on construction, detached on destruction.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> All() const;
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(Level level) const;
    bool Contains(std::string_view text) const;  // a line containing text
    bool Contains(Level level, std::string_view text) const;
    int Count(std::string_view exactLine) const;  // lines equal to exactLine
    int Count(Level level, std::string_view exactLine) const;
    // Returns the first line that contains any of the values (empty values are ignored), or "".
    std::string FindSecret(std::initializer_list<std::string_view> values) const;
    void Clear();

    // The frame number stamped on captured lines; the engine sets it.
    static void SetFrameSource(int64_t (*source)());

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace plat::log

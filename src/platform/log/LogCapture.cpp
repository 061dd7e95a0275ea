/*
 * Keeps log lines in memory so that they can be searched afterwards. A capture adds its private
 * sink to the process logger, and the sink turns each spdlog message into a LogLine stamped with
 * frame and thread. The queries work on a copy taken under the sink's mutex, so other threads can
 * go on logging during a search.
 */
#include "platform/log/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <atomic>

namespace plat::log {
namespace {

// Shared by all captures and atomic, because any logging thread may read it while it is being set.
// While it is null, lines get frame 0.
std::atomic<int64_t (*)()> g_frameSource{nullptr};

Level FromSpd(spdlog::level::level_enum l) {
    switch (l) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return Level::Debug;
        case spdlog::level::info:
            return Level::Info;
        case spdlog::level::warn:
            return Level::Warning;
        // Error and critical both end up here.
        default:
            return Level::Error;
    }
}

}  // namespace

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogLine> Snapshot() {
        // The base sink holds this same mutex around sink_it_, so the copy never sees a half-added
        // line.
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  protected:
    // Runs with the mutex already held, so it must not lock it again; the frame source called here
    // must not log or query the capture either.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        auto source = g_frameSource.load();
        // The payload only views spdlog's buffer, so the text is copied. The logger is
        // synchronous, which makes the current thread the one that logged.
        lines_.push_back(LogLine{FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size()),
                                 source ? source() : 0, std::this_thread::get_id()});
    }
    void flush_() override {}

  private:
    std::vector<LogLine> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    AddSink(sink_);
}

LogCapture::~LogCapture() {
    RemoveSink(sink_);
}

std::vector<LogLine> LogCapture::All() const {
    return sink_->Snapshot();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    for (auto& l : sink_->Snapshot()) out.push_back(l.message);
    return out;
}

std::vector<std::string> LogCapture::Lines(Level level) const {
    std::vector<std::string> out;
    for (auto& l : sink_->Snapshot())
        if (l.level == level) out.push_back(l.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : sink_->Snapshot())
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(Level level, std::string_view text) const {
    for (auto& l : sink_->Snapshot())
        if (l.level == level && l.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view exactLine) const {
    int n = 0;
    for (auto& l : sink_->Snapshot()) n += l.message == exactLine;
    return n;
}

int LogCapture::Count(Level level, std::string_view exactLine) const {
    int n = 0;
    // Each line adds 1 when both tests hold and 0 otherwise.
    for (auto& l : sink_->Snapshot()) n += l.level == level && l.message == exactLine;
    return n;
}

std::string LogCapture::FindSecret(std::initializer_list<std::string_view> values) const {
    // Lines form the outer loop, so the earliest matching line wins whatever the order of values.
    // Empty values are skipped because an empty string is found in every line.
    for (auto& l : sink_->Snapshot())
        for (auto v : values)
            if (!v.empty() && l.message.find(v) != std::string::npos) return l.message;
    return {};
}

void LogCapture::Clear() {
    sink_->Reset();
}

void LogCapture::SetFrameSource(int64_t (*source)()) {
    g_frameSource.store(source);
}

}  // namespace plat::log

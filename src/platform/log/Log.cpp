/*
 * Sends the process's log text through one spdlog logger that writes to a distributing sink. The
 * logger and distributor live in a function-local static built on first use, so the first call of
 * any function here sets them up. Outputs are added to and removed from the distributor, while the
 * logger itself stays the same.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace plat::log {
namespace {

struct State {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    State() {
        logger = std::make_shared<spdlog::logger>("vandrelis", dist);
        logger->set_level(spdlog::level::debug);
        // No sink is attached yet, so this pattern does not reach those added later; they keep
        // their own, such as the ones the Make functions set.
        logger->set_pattern("%v");
        logger->flush_on(spdlog::level::warn);
    }
};

State& Get() {
    static State s;
    return s;
}

}  // namespace

std::shared_ptr<spdlog::logger> Logger() {
    return Get().logger;
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    Get().dist->add_sink(std::move(sink));
}

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Get().dist->remove_sink(sink);
}

std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_pattern("[%H:%M:%S.%e] [%l] %v");
    return sink;
}

std::shared_ptr<spdlog::sinks::sink> MakeFileSink(const std::string& path) {
    // False appends to an existing file instead of truncating it.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    return sink;
}

void Debug(std::string_view text) {
    // The text is an argument, not the format string, so braces in it are written literally.
    Get().logger->debug("{}", text);
}
void Info(std::string_view text) {
    Get().logger->info("{}", text);
}
void Warning(std::string_view text) {
    Get().logger->warn("{}", text);
}
void Error(std::string_view text) {
    Get().logger->error("{}", text);
}

}  // namespace plat::log

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace plat::log {

enum class Level { Debug, Info, Warning, Error };

// Finished text only: format with fmt or format::Format first.
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// The process logger. It writes the bare message; the real-time runner adds a console sink.
std::shared_ptr<spdlog::logger> Logger();
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
// The real-time runner's sinks, not yet added: the console with time stamps, a file with dates too.
std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink();
std::shared_ptr<spdlog::sinks::sink> MakeFileSink(const std::string& path);

}  // namespace plat::log

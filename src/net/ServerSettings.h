#pragma once

#include <string>
#include <utility>

// Where the game server listens: a build setting that tests and the executable override before the
// connection starts.
struct ServerSettings {
    std::string Host = "127.0.0.1";
    int Port = 9876;

    std::string Target() const { return Host + ":" + std::to_string(Port); }

    // The settings the next GameService connects with.
    static const ServerSettings& Current() { return Slot(); }
    static void Set(ServerSettings settings) { Slot() = std::move(settings); }

  private:
    static ServerSettings& Slot() {
        static ServerSettings current;
        return current;
    }
};

/*
 * Keeps the settings in a single State, built on first use, which the accessors reach through
 * Current(). Values are stored as given, and Quit just raises a counter. Reset assigns a fresh
 * State over the same object, so a reference obtained from Version() stays valid and then reads
 * the default.
 */
#include "platform/device/Application.h"

namespace plat {
namespace {

struct State {
    std::string version = "1.0.0";
    int quitCount = 0;
    int targetFrameRate = 30;
    int vSyncCount = 0;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

const std::string& Application::Version() {
    return Current().version;
}
void Application::SetVersion(std::string version) {
    Current().version = std::move(version);
}
void Application::Quit() {
    ++Current().quitCount;
}
bool Application::QuitRequested() {
    return Current().quitCount > 0;
}
int Application::QuitCount() {
    return Current().quitCount;
}
int Application::TargetFrameRate() {
    return Current().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Current().targetFrameRate = framesPerSecond;
}
int Application::VSyncCount() {
    return Current().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    Current().vSyncCount = count;
}
void Application::Reset() {
    Current() = State{};
}

}  // namespace plat

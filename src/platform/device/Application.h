#pragma once

#include <string>

namespace plat {

// Application-wide settings the game sets or reads. Quit is only recorded: the runner stops on it
// and tests see it. Main thread only.
class Application {
  public:
    static const std::string& Version();
    static void SetVersion(std::string version);

    static void Quit();
    static bool QuitRequested();
    static int QuitCount();

    static int TargetFrameRate();  // 30 unless set
    static void SetTargetFrameRate(int framesPerSecond);
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // Back to the defaults: version "1.0.0", no quit, 30 fps, vsync 0.
    static void Reset();
};

}  // namespace plat

#pragma once

namespace plat {

// The device screen in pixels, portrait by default (1080 × 1920, from the engine settings).
// UI roots are laid out in it.
struct Screen {
    static int Width();
    static int Height();
    // Tests change it to check other screen shapes; sizes below 1 count as 1.
    static void SetResolution(int width, int height);
};

}  // namespace plat

/*
 * Compares the screen's ratio of height to width with the design's, then adjusts either the
 * viewport or the orthographic size.
 */
#include "foundation/StableRatioCamera.h"

#include "platform/ui/Screen.h"

void StableAspect::Awake() {
    cam = GetComponent<plat::Camera>();
    cam->SetOrthographicSize(height * 0.5f / pixelPerUnit);
    const float screenWidth = static_cast<float>(plat::Screen::Width());
    const float screenHeight = static_cast<float>(plat::Screen::Height());
    const float screen = screenHeight / screenWidth;
    const float design = height / width;
    float x = 0;
    float w = 1;
    if (screen < design) {
        // On 1080 by 1920, w is 720 / 810, about 0.89, and x about 0.056.
        w = width / ((height / screenHeight) * screenWidth);
        x = (1 - w) / 2;
    } else {
        // On 1080 by 2400 the size grows from 7.2 to 8.0, which keeps the design's full width
        // visible.
        cam->SetOrthographicSize(cam->OrthographicSize() * screen / design);
    }
    cam->SetRect({x, 0, w, 1});
}

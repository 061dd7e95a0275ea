/*
 * Sets the main camera at start, skipping an empty canvas reference.
 */
#include "battle/skills/SkillCanvasAutoSetting.h"

#include "platform/ui/Camera.h"

void SkillCanvasAutoSetting::Start() {
    if (canvas) canvas->SetWorldCamera(plat::Camera::Main());
}

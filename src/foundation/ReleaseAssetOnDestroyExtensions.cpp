/*
 * Runs the stored release callbacks when the component is destroyed.
 */
#include "foundation/ReleaseAssetOnDestroyExtensions.h"

void ReleaseAssetOnDestroyTrigger::OnDestroy() {
    // The list is emptied before the first call, so no callback can run twice.
    for (auto& release : std::exchange(releases_, {})) release();
}

/*
 * Runs as one unawaited coroutine: it waits 200 ms, fades the image to 0 over 2 seconds, and only
 * then loads the next scene.
 */
#include "startup/CompanyLogo.h"

#include "platform/async/Delay.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/ui/WidgetTweens.h"

namespace {

constexpr int kHoldMs = 200;
constexpr float kFadeSeconds = 2;

}  // namespace

void CompanyLogo::Start() {
    Sequence().Forget();
}

plat::Task<> CompanyLogo::Sequence() {
    auto hold = plat::Delay(kHoldMs);
    co_await hold;
    auto fade = plat::Tweens::Fade(plat::Ref<plat::Graphic>(image), 0, kFadeSeconds);
    co_await fade;
    auto title = plat::SceneManager::LoadScene("Title");
    co_await title;
}

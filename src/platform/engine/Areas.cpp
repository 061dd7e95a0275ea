/*
 * Holds the table through which the engine starts and stops its platform areas. A start entry
 * registers a frame step, calls the area's own start function or passes settings on from the
 * config; it is empty where the area only needs cleaning up at the end. Engine::Start walks the
 * rows forward and Engine::Stop walks them backward, so the place of a row decides both orders.
 */
#include "platform/engine/Areas.h"

#include "platform/anim/AnimationPhase.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioPhase.h"
#include "platform/auth/AuthRuntime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/gif/GifPlayer.h"
#include "platform/input/Input.h"
#include "platform/nav/PopupManager.h"
#include "platform/novel/NovelEngine.h"
#include "platform/push/PushService.h"
#include "platform/reactive/Reactive.h"
#include "platform/rpc/UnaryCall.h"
#include "platform/store/HeadlessStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TweenRunner.h"
#include "platform/video/VideoPhase.h"
#include "platform/web/SystemBrowser.h"

namespace plat::engine {

// One line per area, in phase order within a phase.
const std::vector<Area>& Areas() {
    // Built on the first call and kept until the process exits, so the returned reference stays
    // valid across engine restarts. The lambdas capture nothing, which lets them convert to the
    // plain function pointers of Area; whatever a row needs has to come from the config argument
    // or from global state. An area with nothing to do gets an empty lambda, not a null pointer,
    // because the engine calls both entries without checking them.
    static const std::vector<Area> areas = {
        {"reactive", [](const EngineConfig&) { FrameLoop::Register(Phase::Update, &Reactive::RunUpdatePhase); },
         &Reactive::Reset},
        {"tween", [](const EngineConfig&) { FrameLoop::Register(Phase::Tweens, &detail::TweenRunner::RunPhase); },
         &detail::TweenRunner::Reset},
        {"input", [](const EngineConfig&) { FrameLoop::Register(Phase::Input, &Input::RunInputPhase); }, &Input::Reset},
        {"anim", [](const EngineConfig&) { FrameLoop::Register(Phase::AnimationAndMedia, &anim::RunPhase); }, [] {}},
        {"fx", [](const EngineConfig&) { FrameLoop::Register(Phase::AnimationAndMedia, &ParticleSystem::RunPhase); },
         [] {}},
        {"audio", [](const EngineConfig&) { audio::Start(); }, &audio::Stop},
        {"video", [](const EngineConfig&) { video::Start(); }, &video::Stop},
        {"gif", [](const EngineConfig&) { FrameLoop::Register(Phase::AnimationAndMedia, &GifPlayer::RunPhase); },
         [] {}},
        {"nav", [](const EngineConfig&) {}, &PopupManager::Reset},
        {"novel", [](const EngineConfig&) {}, &NovelEngine::ClearScenarios},
        {"rpc", [](const EngineConfig&) {}, &rpc::StopAll},
        {"push", [](const EngineConfig&) {}, &push::PushService::Reset},
        {"store", [](const EngineConfig&) {}, &store::HeadlessStore::Reset},
        {"auth", [](const EngineConfig& c) { auth::AuthRuntime::Configure(c.identityEndpoint); },
         &auth::AuthRuntime::Shutdown},
        {"assets",
         [](const EngineConfig& c) { assets::Content::Instance().Configure(c.contentDirectory, c.remoteContentUrl); },
         [] { assets::Content::Instance().Reset(); }},
        {"web", [](const EngineConfig& c) { SystemBrowser::Configure(c.mode == EngineMode::Realtime); },
         &SystemBrowser::Reset},
    };
    return areas;
}

}  // namespace plat::engine

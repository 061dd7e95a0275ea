/*
 * Flies a ball along a tweened path and shows it closed in flight and open on arrival. Start loads
 * the burst in the background, so a throw doesn't wait for it. Play completes after the opening,
 * while Back only starts the return flight; both use the one tween t, so a new flight ends the one
 * before.
 */
#include "battle/UnitBall.h"

#include "foundation/AssetLoader.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

void UnitBall::Start() {
    GetTransform()->SetPosition(basePos);
    // Prepared like every flight, but only Play and Back start one.
    t = Flight(path);
    t.Pause();
    LoadEffect().Forget();
}

plat::Task<> UnitBall::LoadEffect() {
    plat::Ref<UnitBall> self(this);
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) {
        plat::log::Error("The ball has no asset loader for its burst");
        co_return;
    }
    std::shared_ptr<plat::Template> loaded;
    try {
        loaded = co_await loader->Load<plat::Template>(effectAddress);
    } catch (const std::exception& e) {
        // The ball still flies; only its burst is missing.
        plat::log::Warning("The ball's burst " + effectAddress + " did not load: " + e.what());
        co_return;
    }
    // The ball went away during the load, so the template is released here instead of being stored
    // for OnDestroy.
    if (!self) {
        if (auto* l = AssetLoader::Instance().Get()) l->Release(loaded);
        co_return;
    }
    ballEffect = loaded;
    ballIns = plat::Instantiate(*ballEffect);
    ballIns->GetTransform()->SetPosition(effectPos);
    eff = ballIns->GetComponent<plat::ParticleSystem>();
}

plat::Tween UnitBall::Flight(const std::vector<plat::Vector3>& points) {
    auto flight = plat::Tweens::Path(GetTransform(), points, kFlightSeconds);
    flight.SetEase(ease);
    return flight;
}

void UnitBall::Close() {
    if (BallClose) BallClose->SetEnabled(true);
    if (BallOpen) BallOpen->GetGameObject()->SetActive(false);
}

plat::Task<> UnitBall::Play() {
    plat::Ref<UnitBall> self(this);
    GetTransform()->SetPosition(basePos);
    // The old flight has to end first, or two tweens would move the same transform.
    t.Kill();
    t = Flight(path);
    Close();
    t.Play();
    co_await t;
    if (!self) co_return;
    // Empty while the burst is still loading or after it failed; the ball opens all the same.
    if (eff) eff->Play();
    if (BallClose) BallClose->SetEnabled(false);
    if (BallOpen) BallOpen->GetGameObject()->SetActive(true);
}

plat::Task<> UnitBall::Back() {
    t.Kill();
    t = Flight(back);
    Close();
    t.Play();
    return plat::CompletedTask();
}

void UnitBall::OnDestroy() {
    // The instance goes before the template it was made from is released.
    if (ballIns) plat::Destroy(ballIns);
    if (ballEffect)
        if (auto* loader = AssetLoader::Instance().Get()) loader->Release(ballEffect);
    ballEffect.reset();
}

#pragma once

#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/base/Color.h"
#include "platform/base/Vector3.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"

// Pieces every enemy entrance and hit uses, trainer monsters and bosses alike.
namespace EnemyEntry {

// The director's enemy ball flies in and opens. Battle types without a ball (1, 21, 31) log one line
// naming who enters and go on at once; ReturnBall then does nothing.
plat::Task<> ThrowBall(const std::string& who);
// Starts the ball's return and completes at once.
plat::Task<> ReturnBall();

// A decorative effect: instantiated under parent at the local position; a failing load is logged and gives
// none, so the hit or entrance it decorates goes on.
plat::Task<plat::Ref<plat::ParticleSystem>> TryEffect(std::string address, plat::Ref<plat::Transform> parent,
                                                      std::optional<plat::Vector3> localPosition = std::nullopt);
// Plays the effect, waits its duration, then releases its instance.
plat::Task<> WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps);

// A number over the field from the damage pool: at the enemy damage position, rising to local height 4 in
// 1 s, then emptied and returned. No size keeps the pool's.
plat::Task<> ShowFieldNumber(std::string text, plat::Color color, std::optional<float> size);
// A number on an icon from the heal pool: scale 100, rising to local height 150 in 1 s, then returned.
plat::Task<> ShowIconNumber(plat::Ref<plat::Transform> icon, std::string text);

}  // namespace EnemyEntry

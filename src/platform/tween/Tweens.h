#pragma once

#include <functional>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Vector2.h"
#include "platform/base/Vector3.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace plat {

enum class PathType { CatmullRom };
// How a path may turn its target; paths here only move it.
enum class PathMode { Full3D };

// The tween factories. Every tween is absolute: it goes from the value it reads when it starts to
// the value given, and ends on it exactly. Durations are seconds of game time (real time with
// SetUpdate(true)).
namespace Tweens {

// Moves: world position, one world axis, local position, one local axis, the anchored x.
Tween Move(Ref<Transform> target, Vector3 to, float duration);
Tween MoveX(Ref<Transform> target, float to, float duration);
Tween MoveY(Ref<Transform> target, float to, float duration);
Tween MoveZ(Ref<Transform> target, float to, float duration);
Tween LocalMove(Ref<Transform> target, Vector3 to, float duration);
Tween LocalMoveX(Ref<Transform> target, float to, float duration);
Tween LocalMoveY(Ref<Transform> target, float to, float duration);
Tween AnchorPosX(Ref<Transform> target, float to, float duration);

// Local scale: uniform, by vector, or y only.
Tween Scale(Ref<Transform> target, float to, float duration);
Tween Scale(Ref<Transform> target, Vector3 to, float duration);
Tween ScaleY(Ref<Transform> target, float to, float duration);
// The world z angle, over the plain difference from the current angle (350 to 10 turns back
// by 340, not on by 20).
Tween RotateZ(Ref<Transform> target, float to, float duration);
// To a local position along `jumps` arcs of height `power`.
Tween LocalJump(Ref<Transform> target, Vector3 to, float power, int jumps, float duration);

// Through the current position and the points, at constant speed.
Tween Path(Ref<Transform> target, std::vector<Vector3> points, float duration, PathType type = PathType::CatmullRom,
           PathMode mode = PathMode::Full3D, int resolution = 10);
Tween LocalPath(Ref<Transform> target, std::vector<Vector3> points, float duration,
                PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10);

// Shakes the local position and punches the local scale; both end exactly where they started.
Tween ShakePosition(Ref<Transform> target, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween PunchScale(Ref<Transform> target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Any value through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
Tween To(std::function<plat::Color()> get, std::function<void(plat::Color)> set, plat::Color to, float duration);
// Whole numbers, rounded to nearest with ties to even (a counter).
Tween ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration);

Sequence NewSequence();
// Kills every tween, sequences included; with complete, each is completed first. The number of
// tweens killed.
int KillAll(bool complete = false);
// Frees the storage kept for tweens.
void ClearCache();

}  // namespace Tweens
}  // namespace plat

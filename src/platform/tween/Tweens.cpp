/*
 * Builds tweens by pairing a getter and a setter with a rule for the values in between. Simple
 * goals go through LerpOf or ValueOf; paths, jumps, shakes and punches hand PropertyOf a builder,
 * which receives the start value and returns the curve from it. That split matters because the
 * start is read when the tween starts, not when the factory is called. The builders therefore own
 * copies of their arguments. Sequences and the global calls go straight to TweenRunner.
 */
#include "platform/tween/Tweens.h"

#include <memory>
#include <utility>

#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Curves.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/TweenRunner.h"

namespace plat::Tweens {
namespace {

using detail::LerpOf;
using detail::PropertyOf;

Vector3 WorldPosition(const Transform& t) {
    return t.Position();
}
void SetWorldPosition(Transform& t, Vector3 p) {
    t.SetPosition(p);
}
Vector3 LocalPosition(const Transform& t) {
    return t.LocalPosition();
}
// A tween calls its writers only on a target it has just found alive.
void SetLocalPosition(Transform& t, Vector3 p) {
    t.SetLocalPositionOfLive(p);
}
Vector3 LocalScale(const Transform& t) {
    return t.LocalScale();
}
// Needs a live transform, just as SetLocalPosition does; don't call it outside a tween's writer.
void SetLocalScale(Transform& t, Vector3 s) {
    t.SetLocalScaleOfLive(s);
}

// A plain accessor as a type of its own, so that a tween's step calls it directly.
template <auto F>
struct Through {
    // Forwarding passes a Transform& on as a reference, so a setter changes the caller's transform
    // and not a copy.
    template <class... A>
    auto operator()(A&&... a) const {
        return F(std::forward<A>(a)...);
    }
};

// One component of a vector property.
template <Vector3 (*Get)(const Transform&), void (*Set)(Transform&, Vector3)>
Tween Axis(Ref<Transform> target, float Vector3::*axis, float to, float duration) {
    // Get and Set are fixed at compile time, while the component is a captured member pointer, so
    // one instantiation serves x, y and z.
    return LerpOf<float>(
        target, [axis](const Transform& t) { return Get(t).*axis; },
        [axis](Transform& t, float v) {
            // The whole vector is read again at each write, so tweens on different axes of one
            // target can run together. With the position at (1, 2, 3), writing 5 to y gives (1, 5,
            // 3); a vector remembered from the start would undo the other axes' progress.
            Vector3 p = Get(t);
            p.*axis = v;
            Set(t, p);
        },
        to, duration);
}

// Makes the curve in two stages: the points are stored now, and the path is built once the start
// value is known.
template <Vector3 (*Get)(const Transform&), void (*Set)(Transform&, Vector3)>
Tween AlongPath(Ref<Transform> target, std::vector<Vector3> points, float duration, int resolution) {
    // The closure takes the points over because it is used after this call has returned.
    auto build = [points = std::move(points), resolution](const Vector3& start) {
        // The start value becomes the first waypoint, so two given points make a path of three.
        // The points are copied and not moved, which leaves the builder intact for another call.
        std::vector<Vector3> waypoints{start};
        waypoints.insert(waypoints.end(), points.begin(), points.end());
        // Held by shared_ptr so that copies of the std::function below share one path instead of
        // duplicating its data.
        auto path = std::make_shared<const detail::CatmullRomPath>(std::move(waypoints), resolution);
        return std::function<Vector3(float)>([path](float e) { return path->At(e); });
    };
    return PropertyOf<Vector3>(target, Get, Set, std::move(build), duration);
}

}  // namespace

Tween Move(Ref<Transform> target, Vector3 to, float duration) {
    return LerpOf<Vector3>(target, Through<&WorldPosition>{}, Through<&SetWorldPosition>{}, to, duration);
}
Tween MoveX(Ref<Transform> target, float to, float duration) {
    return Axis<&WorldPosition, &SetWorldPosition>(target, &Vector3::x, to, duration);
}
Tween MoveY(Ref<Transform> target, float to, float duration) {
    return Axis<&WorldPosition, &SetWorldPosition>(target, &Vector3::y, to, duration);
}
Tween MoveZ(Ref<Transform> target, float to, float duration) {
    return Axis<&WorldPosition, &SetWorldPosition>(target, &Vector3::z, to, duration);
}
Tween LocalMove(Ref<Transform> target, Vector3 to, float duration) {
    return LerpOf<Vector3>(target, Through<&LocalPosition>{}, Through<&SetLocalPosition>{}, to, duration);
}
Tween LocalMoveX(Ref<Transform> target, float to, float duration) {
    return Axis<&LocalPosition, &SetLocalPosition>(target, &Vector3::x, to, duration);
}
Tween LocalMoveY(Ref<Transform> target, float to, float duration) {
    return Axis<&LocalPosition, &SetLocalPosition>(target, &Vector3::y, to, duration);
}
Tween AnchorPosX(Ref<Transform> target, float to, float duration) {
    return LerpOf<float>(
        target, [](const Transform& t) { return t.AnchoredPosition().x; },
        [](Transform& t, float x) {
            // The anchored y is read at each write, so a change made to it while the tween runs is
            // kept.
            t.SetAnchoredPosition({x, t.AnchoredPosition().y});
        },
        to, duration);
}

// Every component heads for the same number, even from an uneven start: (1, 2, 1) scaled to 2 ends
// at (2, 2, 2).
Tween Scale(Ref<Transform> target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}
Tween Scale(Ref<Transform> target, Vector3 to, float duration) {
    return LerpOf<Vector3>(target, Through<&LocalScale>{}, Through<&SetLocalScale>{}, to, duration);
}
Tween ScaleY(Ref<Transform> target, float to, float duration) {
    return Axis<&LocalScale, &SetLocalScale>(target, &Vector3::y, to, duration);
}

Tween RotateZ(Ref<Transform> target, float to, float duration) {
    return LerpOf<float>(
        target, [](const Transform& t) { return t.EulerAngles().z; },
        [](Transform& t, float z) {
            // The x and y angles are taken from the current rotation at each write and put back
            // beside the new z, so only z comes from the tween.
            Vector3 e = t.EulerAngles();
            t.SetEulerAngles({e.x, e.y, z});
        },
        to, duration);
}

// The arcs start from the local position handed to the builder, so moving the target between this
// call and the tween's start moves the whole jump.
Tween LocalJump(Ref<Transform> target, Vector3 to, float power, int jumps, float duration) {
    return PropertyOf<Vector3>(
        target, &LocalPosition, &SetLocalPosition,
        [=](const Vector3& start) { return detail::JumpCurve(start, to, power, jumps); }, duration);
}

// Both enums have a single value, so the two parameters select nothing and stay unnamed. The
// points are world positions.
Tween Path(Ref<Transform> target, std::vector<Vector3> points, float duration, PathType, PathMode, int resolution) {
    return AlongPath<&WorldPosition, &SetWorldPosition>(target, std::move(points), duration, resolution);
}
// The points are in the space of the target's parent, as is the start value put before them.
Tween LocalPath(Ref<Transform> target, std::vector<Vector3> points, float duration, PathType, PathMode,
                int resolution) {
    return AlongPath<&LocalPosition, &SetLocalPosition>(target, std::move(points), duration, resolution);
}

Tween ShakePosition(Ref<Transform> target, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    // The seed is drawn here, when the tween is made, so it depends on the order of creation and
    // not of starting. Making one more shake earlier in a run shifts the seeds of those made after
    // it. The initialisers are positional and must follow the order of ShakeSettings.
    detail::ShakeSettings settings{
        duration, strength, vibrato, randomness, snapping, fadeOut, detail::TweenRunner::NextSeed()};
    return PropertyOf<Vector3>(
        target, &LocalPosition, &SetLocalPosition,
        [settings](const Vector3& start) { return detail::ShakeCurve(start, settings); }, duration);
}

// The duration goes both to the curve and to the tween; keep the two equal if either is changed.
Tween PunchScale(Ref<Transform> target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PropertyOf<Vector3>(
        target, &LocalScale, &SetLocalScale,
        [=](const Vector3& start) { return detail::PunchCurve(start, punch, duration, vibrato, elasticity); },
        duration);
}

// There is no target here, unlike in the transform tweens: the value is reached only through the
// two functions, so whatever they refer to must last as long as the tween uses them.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return detail::ValueOf<float>(std::move(get), std::move(set), to, duration);
}
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration) {
    return detail::ValueOf<Vector2>(std::move(get), std::move(set), to, duration);
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration) {
    return detail::ValueOf<Vector3>(std::move(get), std::move(set), to, duration);
}
Tween To(std::function<plat::Color()> get, std::function<void(plat::Color)> set, plat::Color to, float duration) {
    return detail::ValueOf<plat::Color>(std::move(get), std::move(set), to, duration);
}
// Goes through CountCurve because the steps must be whole numbers: from 0 to 5, the halfway value
// 2.5 is written as 2, and from 0 to 7, 3.5 is written as 4.
Tween ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return detail::MakeTween<int>(
        {}, false, std::move(get), [set = std::move(set)](const int& v) { set(v); },
        [to](const int& start) { return detail::CountCurve(start, to); }, duration);
}

// The sequence is registered as soon as it is made, even while empty, and takes its place in the
// tick order from this call. The runner and the returned handle are given the same core.
Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::TweenRunner::Add(core);
    return Sequence(core);
}

// The count is the runner's, which kills top-level tweens and lets sequences take their items
// along.
int KillAll(bool complete) {
    return detail::TweenRunner::KillAll(complete);
}

// Concerns finished tweens only; those still running go on.
void ClearCache() {
    detail::TweenRunner::ClearCache();
}

}  // namespace plat::Tweens

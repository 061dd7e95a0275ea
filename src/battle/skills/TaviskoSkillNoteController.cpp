/*
 * Moves one note by writing its transform each frame or, for the zigzag type, by handing it to a
 * tween sequence. setParameter picks the movement, the first OnEnable records the start position,
 * and go starts the clock that Update reads.
 */
#include "battle/skills/TaviskoSkillNoteController.h"

#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr const char* kSampleLanes[] = {"SampleSkillCanvas(Clone)", "SampleSkill2Canvas(Clone)"};
const plat::Vector3 kZigPoints[] = {{86, -10, 0}, {172, 90, 0}, {258, -10, 0}, {344, 90, 0}, {430, 0, 0}, {560, 0, 0}};

float NowMs() {
    return static_cast<float>(plat::Time::GameMicros()) / 1000.0f;
}

}  // namespace

void TaviskoSkillNoteController::setParameter(const std::string& type, float timing) {
    Type = type;
    Timing = timing;
    MoveType = type == kZig ? 2 : 1;
}

void TaviskoSkillNoteController::go(float distance, float during) {
    Distance = distance;
    During = during;
    isGo = true;
    GoTime = NowMs();
}

void TaviskoSkillNoteController::OnEnable() {
    if (_transform) return;  // shown again after a hide: it keeps its launch
    // A go() made before the first enable is cancelled here, so launch a note after it has been
    // enabled.
    isGo = false;
    _transform = GetTransform();
    firstPos = _transform->Position();
}

void TaviskoSkillNoteController::Update() {
    if (!isGo || !_transform) return;
    if (MoveType == 2) {
        // The sequence is built once and then runs by itself, so a second go() does not restart a
        // zigzag.
        if (zigStarted_) return;
        zigStarted_ = true;
        zig_ = plat::Tweens::NewSequence();
        const float leg = 800.0f / During;
        for (const auto& point : kZigPoints)
            zig_.Append(plat::Tweens::LocalMove(_transform, point, leg).SetEase(plat::Ease::Linear));
        zig_.SetLink(GetGameObject());
        return;
    }
    float y = -1.54f;
    auto lane = _transform->Parent() ? _transform->Parent()->Parent() : plat::Ref<plat::Transform>();
    if (lane)
        for (const char* name : kSampleLanes)
            if (lane->Name() == name) y = -0.7f;
    // With Distance 6, During 2000 and 500 ms elapsed, the note is 1.5 past its start; it is not
    // stopped at Distance.
    const float x = firstPos.x + Distance * (NowMs() - GoTime) / During;
    _transform->SetPosition({x, y, firstPos.z});
}

void TaviskoSkillNoteController::OnDestroy() {
    zig_.Kill();
}

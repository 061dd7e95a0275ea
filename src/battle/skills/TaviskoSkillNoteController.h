#pragma once

#include <string>

#include "platform/base/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"

// One note of the rhythm game: waits where it was made until launched, then slides straight on or zigzags so
// that it reaches the beat point at its timing.
class TaviskoSkillNoteController : public plat::Component {
  public:
    static constexpr const char* kZig = "Zig";

    std::string Type;
    float Timing = 0.0f;
    float Distance = 0.0f;
    float During = 0.0f;
    plat::Vector3 firstPos{};
    bool isGo = false;
    float GoTime = 0.0f;
    int MoveType = 1;

    void setParameter(const std::string& type, float timing);
    const std::string& getType() const { return Type; }
    float getTiming() const { return Timing; }
    void go(float distance, float during);

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Ref<plat::Transform> _transform;
    bool zigStarted_ = false;
    plat::Sequence zig_;
};

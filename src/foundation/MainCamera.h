#pragma once

#include "platform/base/Color.h"
#include "platform/base/Vector2.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"

// Fits the game's tall portrait design onto a screen of any shape: the camera's viewport keeps the
// design's aspect, with bars at the sides or at the top and bottom.
class MainCamera : public plat::Component {
  public:
    // The design's width and height ratio.
    plat::Vector2 aspect{9, 18};
    plat::Color backgroundColor = plat::Color::Black();
    // aspect.x / aspect.y, set at start.
    float aspectRate = 0;

    void UpdateScreenRate();
    // True when the camera's aspect already equals aspectRate exactly: nothing needs to change.
    bool IsChangeAspect() const;
    // The one background camera of the process, which draws nothing but its colour behind the bars.
    void CreateBackgroundCamera();

    // A scene's own camera, "Main Camera" tagged "MainCamera": what the tap effects and the skill openings
    // look up. Every scene with taps or a canvas on the camera makes one.
    static plat::Ref<plat::Camera> CreateTagged();

  protected:
    void Start() override;
    void Update() override;

  private:
    plat::Ref<plat::Camera> _camera;
    static inline plat::Ref<plat::Camera> _backgroundCamera;
};

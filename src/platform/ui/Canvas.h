#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plat {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree, or a nested canvas with its own sorting. Elements under a canvas are
// drawn in the canvas's sorting order, then in hierarchy order.
class Canvas : public Component {
  public:
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Ref<Camera> WorldCamera() const { return worldCamera_; }
    void SetWorldCamera(Ref<Camera> camera) { worldCamera_ = std::move(camera); }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // Its own sorting order when it is a root or overrides; else that of the canvas it follows.
    int EffectiveSortingOrder() const;

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting_ = false;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
};

}  // namespace plat

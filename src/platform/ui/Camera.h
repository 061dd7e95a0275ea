#pragma once

#include <memory>
#include <optional>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/base/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plat {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Which depth textures a camera makes for its shaders (flags).
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
enum class RenderingPath { UsePlayerSettings, VertexLit, Forward, DeferredShading };

// A camera: where the world is seen from (the object's position and rotation, looking along
// its forward axis) and which part of the screen it fills. Nothing is drawn.
class Camera : public Component {
  public:
    // The first enabled camera on an active object tagged "MainCamera"; empty when none.
    static Ref<Camera> Main();

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // The vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float f) { fieldOfView_ = f; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }

    // Width over height: the pixel rectangle's, unless set.
    float Aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_.reset(); }

    // The viewport in fractions of the screen (x, y, width, height).
    Rect GetRect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    // The viewport in pixels of the screen (or of the target texture).
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    DepthTextureMode GetDepthTextureMode() const { return depthTexture_; }
    void SetDepthTextureMode(DepthTextureMode m) { depthTexture_ = m; }
    RenderingPath GetRenderingPath() const { return renderingPath_; }
    void SetRenderingPath(RenderingPath p) { renderingPath_ = p; }
    bool UseOcclusionCulling() const { return occlusionCulling_; }
    void SetUseOcclusionCulling(bool on) { occlusionCulling_ = on; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Screen pixels (origin bottom-left) and z, the distance along the camera's forward axis,
    // to world space; and back.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 Forward() const;

  private:
    // Half the view's size at distance z from the camera.
    Vector3 HalfExtent(float z) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    std::optional<float> aspect_;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    int cullingMask_ = -1;
    Color background_ = Color::Black();
    DepthTextureMode depthTexture_ = DepthTextureMode::None;
    RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
    bool occlusionCulling_ = true;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace plat

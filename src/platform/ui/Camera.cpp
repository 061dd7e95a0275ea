/*
 * Converts points between screen pixels, viewport fractions and world space. PixelRect gives the
 * area filled, Aspect its shape, and HalfExtent the size of the view at a depth; the conversions
 * combine these with the transform's position and rotation. Without a transform, camera space
 * counts as world space.
 */
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/Screen.h"

namespace plat {

Ref<Camera> Camera::Main() {
    for (auto& c : FindObjectsOfType<Camera>())
        if (c->Enabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return {};
}

float Camera::Aspect() const {
    if (aspect_) return *aspect_;
    Rect p = PixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return p.height > 0 ? p.width / p.height : 1;
}

Rect Camera::PixelRect() const {
    float w = target_ ? static_cast<float>(target_->Width()) : static_cast<float>(Screen::Width());
    float h = target_ ? static_cast<float>(target_->Height()) : static_cast<float>(Screen::Height());
    // The edges are clamped, not the size: x -0.25 with width 1 leaves 0 to 0.75, or 600 of 800
    // pixels.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    return Rect{x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

Vector3 Camera::Forward() const {
    auto t = GetTransform();
    return t ? t->Rotation() * Vector3::Forward() : Vector3::Forward();
}

Vector3 Camera::HalfExtent(float z) const {
    // An orthographic view has the same size at any depth; a perspective one grows with z, so 60
    // degrees at z 10 gives about 5.77.
    float halfHeight = orthographic_ ? orthographicSize_ : z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * Aspect(), halfHeight, 0};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect p = PixelRect();
    return {p.width > 0 ? (screen.x - p.x) / p.width : 0, p.height > 0 ? (screen.y - p.y) / p.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect p = PixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 v = ScreenToViewportPoint(screen);
    Vector3 half = HalfExtent(screen.z);
    // Maps 0..1 to -1..1 about the view's centre, so a viewport x of 0.5 gives a local x of 0.
    Vector3 local{(v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, screen.z};
    auto t = GetTransform();
    if (!t) return local;
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    auto t = GetTransform();
    Vector3 local = t ? t->Rotation().Inverse() * (world - t->Position()) : world;
    Vector3 half = HalfExtent(local.z);
    // At depth 0 a perspective view has no size, so the point is put at the centre. Behind the
    // camera the extent is negative and the result is mirrored; the returned z, then negative,
    // tells the caller.
    float vx = half.x != 0 ? (local.x / half.x + 1) / 2 : 0.5f;
    float vy = half.y != 0 ? (local.y / half.y + 1) / 2 : 0.5f;
    return ViewportToScreenPoint({vx, vy, local.z});
}

}  // namespace plat

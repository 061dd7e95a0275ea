#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Matrix4x4.h"
#include "platform/base/Quaternion.h"
#include "platform/base/Rect.h"
#include "platform/base/Vector2.h"
#include "platform/base/Vector3.h"
#include "platform/core/Component.h"

namespace plat {

// Position, rotation, scale and place in the hierarchy; on every game object. It doubles as the
// UI rectangle: under a canvas, world units are pixels with the origin at the screen centre.
// Children are ordered by index, and index order is display order.
class Transform final : public Component {
  public:
    Transform();

    // World space.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    // World position, rotation and scale at once; an axis that the parent's scale zeroes keeps its value.
    void SetWorldValues(Vector3 position, Quaternion rotation, Vector3 lossyScale);
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }

    // Local space.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    // The same for a writer that has just found this transform alive (a tween's step), without looking again.
    void SetLocalPositionOfLive(Vector3 p) {
        anchored_ = Vector2{p.x, p.y} - AnchorReference();
        localZ_ = p.z;
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }  // each in [0, 360)
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    void SetLocalScaleOfLive(Vector3 s) { localScale_ = s; }
    // Turns by Euler degrees about the local axes.
    void Rotate(Vector3 eulers);
    void Rotate(float x, float y, float z) { Rotate(Vector3{x, y, z}); }

    // Hierarchy. A null parent means the scene root.
    void SetParent(Ref<Transform> parent, bool worldPositionStays = true);
    Ref<Transform> Parent() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Destroyed children keep their index until the frame ends and read as absent.
    Ref<Transform> GetChild(int index) const;  // ArgumentError out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A path of child names below this one ("Frame/CoinBox"); inactive children count.
    Ref<Transform> Find(std::string_view path) const;
    Ref<Transform> Root() const;
    bool IsChildOf(const Transform& other) const;

    // UI rectangle.
    Vector2 AnchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(Vector2 p);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s);
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 p);
    // The rectangle in local space, its pivot at the origin.
    Rect LocalRect() const;
    // The rectangle on screen in pixels, origin bottom-left.
    Rect ScreenRect() const;

    // The size of the rectangle that root objects are laid out in (the screen).
    static void SetRootRectSize(Vector2 size);
    static Vector2 RootRectSize();

  private:
    friend class GameObject;
    friend class detail::World;

    struct ParentRect {
        Vector2 size;
        Vector2 pivot;
    };
    ParentRect ParentRectangle() const;
    Vector2 RectSize() const {
        // Unstretched: the parent's size plays no part, so the walk up stops here.
        if (anchorMin_.x == anchorMax_.x && anchorMin_.y == anchorMax_.y) return Vector2{0, 0} + sizeDelta_;
        return StretchedSize();
    }
    Vector2 StretchedSize() const;
    Vector2 AnchorReference() const {
        if (anchorRefAt_ == s_rectEpoch) return anchorRef_;
        return WorkOutAnchorReference();
    }
    Vector2 WorkOutAnchorReference() const;
    // The anchor reference is kept until a rectangle, a pivot, an anchor or a parent changes anywhere: the
    // parents' rectangles it reads are then stale.
    static void RectsChanged() { ++s_rectEpoch; }
    bool Live() const;
    std::vector<std::shared_ptr<GameObject>>& Siblings() const;
    void Attach(Transform* parent, std::shared_ptr<GameObject> self, int scene);

    Vector2 anchored_;
    float localZ_ = 0;
    mutable Vector2 anchorRef_;
    mutable uint64_t anchorRefAt_ = 0;  // the epoch anchorRef_ was worked out in
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_;
    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    static inline uint64_t s_rectEpoch = 1;
};

}  // namespace plat

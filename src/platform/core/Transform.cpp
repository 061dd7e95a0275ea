/*
 * Keeps the transform tree with its rectangle layout, and derives world values on demand by
 * climbing the parents. Local x and y are not stored: they are the anchor reference, worked out
 * from the parent's rectangle, plus anchored_. Setters that alter a rectangle call RectsChanged,
 * and a cached reference is stamped with the epoch it was worked out in. Children are owned
 * through shared pointers in the parent's list, or the scene's root list, while parent_ is a plain
 * pointer back. Changes to a transform that is not Live are ignored.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace plat {

using detail::World;

namespace {

// Stands in as the parent rectangle, with a centred pivot, for transforms that have no parent.
Vector2 g_rootRect{1080, 1920};

}  // namespace

Transform::Transform() {
    isTransform_ = true;
}

void Transform::SetRootRectSize(Vector2 size) {
    if (g_rootRect == size) return;
    g_rootRect = size;
    RectsChanged();
}
Vector2 Transform::RootRectSize() {
    return g_rootRect;
}

bool Transform::Live() const {
    return !IsDestroyed() && Owner();
}

Transform::ParentRect Transform::ParentRectangle() const {
    if (parent_) return {parent_->RectSize(), parent_->pivot_};
    return {g_rootRect, {0.5f, 0.5f}};
}

// With anchors 0 to 1 in a parent 1080 wide, a sizeDelta of -40 gives 1040; with equal anchors the
// size is sizeDelta alone.
Vector2 Transform::StretchedSize() const {
    return Vector2::Scale(ParentRectangle().size, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 Transform::WorkOutAnchorReference() const {
    auto pr = ParentRectangle();
    Vector2 parentMin = -Vector2::Scale(pr.pivot, pr.size);
    anchorRef_ = parentMin + Vector2::Scale(pr.size, anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
    anchorRefAt_ = s_rectEpoch;
    return anchorRef_;
}

Vector3 Transform::LocalPosition() const {
    Vector2 p = AnchorReference() + anchored_;
    return {p.x, p.y, localZ_};
}

void Transform::SetLocalPosition(Vector3 p) {
    if (Live()) SetLocalPositionOfLive(p);
}

void Transform::SetLocalRotation(Quaternion q) {
    if (Live()) localRotation_ = q;
}

void Transform::SetLocalScale(Vector3 s) {
    if (Live()) localScale_ = s;
}

void Transform::Rotate(Vector3 eulers) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    if (Live()) localRotation_ = localRotation_ * Quaternion::Euler(eulers);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    auto local = Matrix4x4::TRS(LocalPosition(), localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint3x4(LocalPosition()) : LocalPosition();
}

// Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x 2.
void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a rotated
// child of an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetWorldValues(Vector3 position, Quaternion rotation, Vector3 lossyScale) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    // A parent scale of 2 and a wanted 3 give 1.5. Where the parent's scale is 0 the wanted value
    // is stored as is, avoiding a division by zero.
    SetLocalScale({ps.x != 0 ? lossyScale.x / ps.x : lossyScale.x, ps.y != 0 ? lossyScale.y / ps.y : lossyScale.y,
                   ps.z != 0 ? lossyScale.z / ps.z : lossyScale.z});
}

std::vector<std::shared_ptr<GameObject>>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : World::Get().RootsOf(Owner() ? Owner()->scene_ : 0);
}

// The scene argument counts only for a root; under a parent the object goes into the parent's list
// instead. New entries go last among their siblings.
void Transform::Attach(Transform* parent, std::shared_ptr<GameObject> self, int scene) {
    parent_ = parent;
    RectsChanged();
    self->RefreshActiveInHierarchy();
    if (parent) {
        parent->children_.push_back(std::move(self));
        return;
    }
    self->scene_ = scene;
    if (auto* s = World::Get().FindScene(scene)) s->roots.push_back(std::move(self));
}

void Transform::SetParent(Ref<Transform> parentRef, bool worldPositionStays) {
    if (!Live()) return;
    Transform* parent = parentRef.Get();
    // Lock without Get means a destroyed parent still in memory, which is refused; an empty handle
    // moves the object to its scene's roots.
    if ((parentRef.Lock() && !parent) || parent == parent_) return;
    // IsChildOf counts the transform itself, so this also stops self-parenting. A cycle would make
    // the climbs to the root endless.
    if (parent && parent->IsChildOf(*this)) {
        log::Warning("Cannot parent '" + Name() + "' under itself or one of its children");
        return;
    }
    GameObject* g = Owner();
    // World values, activity and scene are read while the old parent still determines them.
    Vector3 position = Position(), scale = LossyScale();
    Quaternion rotation = Rotation();
    bool wasActive = g->ActiveInHierarchy();
    int scene = parent ? 0 : g->GetScene().Handle();

    // Holds the object alive between leaving the old list and joining the new one.
    auto self = std::static_pointer_cast<GameObject>(g->shared_from_this());
    auto& from = Siblings();
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    Attach(parent, self, scene);

    if (worldPositionStays) SetWorldValues(position, rotation, scale);
    // Activation changes come last, when the tree and the world values are settled.
    bool nowActive = g->ActiveInHierarchy();
    if (wasActive && !nowActive) World::Get().DeactivateTree(*g);
    if (!wasActive && nowActive) World::Get().ActivateTree(*g);
}

Ref<Transform> Transform::Parent() const {
    return parent_ ? Ref<Transform>(parent_) : Ref<Transform>();
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw ArgumentError("Transform child out of bounds: " + std::to_string(index) + " of " +
                            std::to_string(ChildCount()));
    return children_[index]->GetTransform();
}

// Gives 0 both for the first sibling and when the object is not found.
int Transform::GetSiblingIndex() const {
    if (!Owner()) return 0;
    auto& s = Siblings();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == Owner()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!Live()) return;
    auto& s = Siblings();
    int from = GetSiblingIndex();
    // The index is the final position: moving A to 2 in A, B, C gives B, C, A. Out-of-range values
    // go to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    auto self = s[from];
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// Each path segment names a direct child, and the first live match is followed without
// backtracking. Empty segments are skipped, so "A//B" equals "A/B", and a path with no names gives
// an empty Ref.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : cur->children_)
            if (!child->IsDestroyed() && child->Name() == name) {
                next = child->transform_;
                break;
            }
        if (!next) return {};
        cur = next;
    }
    return cur == this ? Ref<Transform>() : Ref<Transform>(const_cast<Transform*>(cur));
}

Ref<Transform> Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return Ref<Transform>(const_cast<Transform*>(t));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetAnchoredPosition(Vector2 p) {
    // Needs no RectsChanged, since neither sizes nor anchor references depend on anchored_.
    if (Live()) anchored_ = p;
}

void Transform::SetSizeDelta(Vector2 s) {
    if (!Live() || sizeDelta_ == s) return;
    sizeDelta_ = s;
    RectsChanged();
}

void Transform::SetAnchorMin(Vector2 a) {
    if (!Live() || anchorMin_ == a) return;
    anchorMin_ = a;
    RectsChanged();
}

void Transform::SetAnchorMax(Vector2 a) {
    if (!Live() || anchorMax_ == a) return;
    anchorMax_ = a;
    RectsChanged();
}

void Transform::SetPivot(Vector2 p) {
    if (!Live() || pivot_ == p) return;
    // The pivot moves the children's anchor references, and this transform's own when its anchors
    // are apart.
    pivot_ = p;
    RectsChanged();
}

Rect Transform::LocalRect() const {
    Vector2 size = RectSize();
    // A 200 by 100 size with pivot (0.5, 0) starts at (-100, 0).
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The upright box around the four transformed corners, so a rotated rectangle gives a larger one.
// Adding half the root size moves the origin from the centre to the corner: with a width of 1080,
// world x 0 becomes 540.
Rect Transform::ScreenRect() const {
    Rect r = LocalRect();
    auto m = LocalToWorldMatrix();
    Vector2 half = g_rootRect * 0.5f;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    Vector3 corners[4] = {
        {r.XMin(), r.YMin(), 0}, {r.XMax(), r.YMin(), 0}, {r.XMin(), r.YMax(), 0}, {r.XMax(), r.YMax(), 0}};
    for (int i = 0; i < 4; ++i) {
        Vector3 w = m.MultiplyPoint3x4(corners[i]);
        float x = w.x + half.x, y = w.y + half.y;
        if (i == 0 || x < xMin) xMin = x;
        if (i == 0 || y < yMin) yMin = y;
        if (i == 0 || x > xMax) xMax = x;
        if (i == 0 || y > yMax) yMax = y;
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace plat

/*
 * Builds the tree of game objects, finds objects in it, and passes activation and destruction on
 * to the world. Each object keeps its activity in the hierarchy as a stored value, copied into its
 * components, so a change of an object's own flag has to be spread down the subtree before the
 * world is told. Searches start from the scene roots in load order and end with the persistent
 * ones. Destruction is only queued here, at once or through a game-time timer.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/async/MainThread.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/time/Timers.h"

namespace plat {

using detail::World;

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}

// A destroyed child that something else still holds outlives this object: it must not keep pointing at the
// transform freed with it.
GameObject::~GameObject() {
    if (!transform_) return;
    for (auto& child : transform_->children_)
        if (child && child->transform_ && child->transform_->parent_ == transform_)
            child->transform_->parent_ = nullptr;
}

Ref<GameObject> GameObject::Create(std::string name, Ref<Transform> parent) {
    assert(MainThread::IsCurrent() && "game objects are made on the main thread");
    auto g = std::make_shared<GameObject>(Key{}, std::move(name));
    auto t = std::make_shared<Transform>();
    t->gameObject_ = g;
    t->owner_ = g.get();
    t->ownerActive_ = g->activeInHierarchy_;
    // The transform goes in first and directly, not through AddComponentInternal. GetTransform
    // relies on it being at the front of the list when it casts without a check.
    g->components_.push_back(t);
    g->transform_ = t.get();
    // A parent that is gone, or whose transform has lost its owner, counts as no parent, and the
    // object becomes a root. Children are attached with scene 0, since GetScene reads the scene
    // from the root.
    if (Transform* p = parent.Get(); p && p->Owner()) {
        t->Attach(p, g, 0);
    } else {
        t->Attach(nullptr, g, World::Get().SceneForNewRoot().handle);
    }
    return Ref<GameObject>(g);
}

void GameObject::AddComponentInternal(std::shared_ptr<Component> c) {
    assert(MainThread::IsCurrent() && "components are added on the main thread");
    // The link back is weak: components_ owns the component, and a strong pointer here would form
    // a cycle that keeps both alive.
    c->gameObject_ = std::static_pointer_cast<GameObject>(shared_from_this());
    c->owner_ = this;
    // Copied before Wake, because IsActiveAndEnabled reads this copy and not the owner.
    c->ownerActive_ = activeInHierarchy_;
    components_.push_back(c);
    auto& w = World::Get();
    w.Register(*c);
    w.Wake(*c);
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = detail::ParentObject(*this);
    // An object is active only if its own flag and its parent's stored result both are. Under an
    // inactive parent, an object with activeSelf_ true still gets false.
    bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    // Stopping here is sound because the children depend on this object only through this value;
    // if it stands, theirs do too.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->ownerActive_ = now;
    for (auto& child : transform_->children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    // Compared with the value after the refresh: switching on an object under an inactive parent
    // changes its flag but leaves it inactive, so the world is not called.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // The whole subtree is brought up to date before the world acts on it, so activity read from
    // there on already reflects the change.
    RefreshActiveInHierarchy();
    bool now = ActiveInHierarchy();
    if (was && !now) World::Get().DeactivateTree(*this);
    if (!was && now) World::Get().ActivateTree(*this);
}

Ref<Transform> GameObject::GetTransform() const {
    if (IsDestroyed() || components_.empty()) return {};
    return Ref<Transform>(std::static_pointer_cast<Transform>(components_.front()));
}

void GameObject::SetName(std::string name) {
    if (!IsDestroyed()) name_ = std::move(name);
}

void GameObject::SetTag(std::string tag) {
    if (!IsDestroyed()) tag_ = std::move(tag);
}

Scene GameObject::GetScene() const {
    // Climbs to the root, as only a root's scene_ is meaningful.
    const GameObject* g = this;
    while (auto* p = detail::ParentObject(*g)) g = p;
    return Scene(g->scene_);
}

namespace {

// The first object pick finds under a root, the scenes' roots in load order and then the persistent ones.
// Read only, so the roots are walked in place.
template <class Pick>
Ref<GameObject> FirstUnderRoots(Pick pick) {
    auto& world = World::Get();
    for (auto& scene : world.Loaded())
        for (auto& r : scene->roots)
            if (auto g = pick(*r)) return g;
    for (auto& r : world.Persistent().roots)
        if (auto g = pick(*r)) return g;
    return {};
}

}  // namespace

Ref<GameObject> GameObject::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path.empty()) return {};
    auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        // Depth first over the shown objects.
        auto walk = [&](auto& self, GameObject& g) -> GameObject* {
            // An inactive object hides its whole subtree from the search, so activity need not be
            // checked again further down.
            if (g.IsDestroyed() || !g.ActiveSelf()) return nullptr;
            if (g.Name() == path) return &g;
            for (auto& child : g.transform_->children_)
                if (auto* found = self(self, *child)) return found;
            return nullptr;
        };
        return FirstUnderRoots([&](GameObject& r) {
            auto* found = walk(walk, r);
            return found ? Ref<GameObject>(found) : Ref<GameObject>();
        });
    }
    // Splits at the first slash only: "/A/B/C/" was trimmed to "A/B/C", which gives root "A" and
    // the rest "B/C" for the transform to resolve.
    auto rootName = path.substr(0, slash);
    auto rest = path.substr(slash + 1);
    return FirstUnderRoots([&](GameObject& r) -> Ref<GameObject> {
        // An empty result sends the search on to the next root, so several roots of the same name
        // are each tried until one has an active object at that path.
        if (r.IsDestroyed() || r.Name() != rootName) return {};
        auto t = r.Tr().Find(rest);
        if (!t) return {};
        auto g = t->GetGameObject();
        return g && g->ActiveInHierarchy() ? g : Ref<GameObject>();
    });
}

void Destroy(Ref<GameObject> object, float delaySeconds) {
    assert(MainThread::IsCurrent() && "objects are destroyed on the main thread");
    auto g = object.Lock();
    if (!g || g->IsDestroyed()) return;
    if (delaySeconds > 0) {
        // Game time is counted in whole microseconds: a delay of 0.5 s adds 500000. Widening to
        // double before multiplying keeps more digits than float would.
        auto due = Time::GameMicros() + std::llround(static_cast<double>(delaySeconds) * 1e6);
        // The timer holds the object weakly, so waiting does not prolong its life; if it is freed
        // before the time comes, nothing happens.
        Timers::At(TimeBase::Game, due, [weak = std::weak_ptr<GameObject>(g)] {
            if (auto s = weak.lock()) World::Get().QueueDestroy(s);
        });
        return;
    }
    World::Get().QueueDestroy(std::move(g));
}

void Destroy(Ref<Component> component) {
    World::Get().QueueDestroy(component.Lock());
}

void KeepAcrossSceneLoads(Ref<GameObject> object) {
    auto g = object.Lock();
    if (!g || g->IsDestroyed()) return;
    // A child follows its root's scene, so it cannot be moved alone; it is left in place with a
    // warning.
    if (detail::ParentObject(*g)) {
        log::Warning("KeepAcrossSceneLoads only works for root objects ('" + g->Name() + "')");
        return;
    }
    auto& w = World::Get();
    auto* from = w.FindScene(g->GetScene().Handle());
    // An object that is already persistent stays where it is, which makes repeated calls harmless.
    if (!from || from == &w.Persistent()) return;
    w.MoveRoot(*g, *from, w.Persistent());
}

namespace detail {

GameObject* ParentObject(const GameObject& g) {
    return World::ParentOf(g);
}

const std::vector<std::shared_ptr<Component>>& ComponentsOf(const GameObject& g) {
    return World::ComponentsOf(g);
}

namespace {
// Visits the object before its children and returns true once the visitor asks to stop, which ends
// the recursion at every level above.
bool VisitAll(GameObject& g, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    if (g.IsDestroyed() || (!includeInactive && !g.ActiveSelf())) return false;
    if (visit(g)) return true;
    auto t = g.GetTransform().Lock();
    if (!t) return false;
    // The count is read again on each pass and children are fetched by index, so no iterator is
    // held across a visitor that may change the list.
    for (int i = 0; i < t->ChildCount(); ++i) {
        auto child = t->GetChild(i).Lock();
        if (!child) continue;
        if (auto cg = child->GetGameObject().Lock(); cg && VisitAll(*cg, includeInactive, visit)) return true;
    }
    return false;
}
}  // namespace

void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) {
    for (auto& r : World::Get().RootsInLoadOrder())
        if (VisitAll(*r, false, visit)) return;
}

void VisitSubtree(const GameObject& root, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    auto& g = const_cast<GameObject&>(root);
    // Ancestors matter only at the starting point. Below it VisitAll checks each object's own
    // flag, which is enough because it descends only through active ones.
    if (!includeInactive && !g.ActiveInHierarchy()) return;
    VisitAll(g, includeInactive, visit);
}

}  // namespace detail
}  // namespace plat

/*
 * Keeps the object graph by scene and drives component hooks through the frame phases. Waking a
 * component runs Awake and OnEnable and queues it for RunStart; the update walks pass over it
 * until it has started. Queued destruction has two steps: the objects are marked dead at once, and
 * RunEndOfFrame later runs their last hooks and unlinks them. Hooks may change the graph at nearly
 * every point, so loops walk copies or indices, and state is checked again after a hook returns.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace plat::detail {
namespace {

std::unique_ptr<World> g_world;

std::shared_ptr<Component> Shared(Component& c) {
    return std::static_pointer_cast<Component>(c.shared_from_this());
}

}  // namespace

// Takes g whatever its own state, then goes down only through living children that are active
// themselves, parents before children. The shared pointers keep the objects alive while the caller
// runs hooks.
void World::CollectActive(GameObject& g, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(std::static_pointer_cast<GameObject>(g.shared_from_this()));
    for (auto& child : g.Tr().children_)
        if (!child->IsDestroyed() && child->ActiveSelf()) CollectActive(*child, out);
}

World& World::Get() {
    if (!g_world) Reset();
    return *g_world;
}

void World::Reset() {
    g_world = std::make_unique<World>();
    auto& w = *g_world;
    w.sceneNames_.push_back("");  // handle 0: no scene
    w.persistent_ = std::make_unique<SceneData>();
    // A handle is the index its name is about to get, so it is read before the push: 1 here, then
    // 2 for the untitled scene.
    w.persistent_->handle = static_cast<int>(w.sceneNames_.size());
    w.persistent_->name = "DontDestroyOnLoad";
    w.sceneNames_.push_back(w.persistent_->name);
    w.active = w.NewScene("").handle;
}

SceneData* World::FindScene(int handle) {
    if (persistent_ && persistent_->handle == handle) return persistent_.get();
    for (auto& s : loaded_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// Tries the scene being built, the active scene unless it is the persistent one, then the oldest
// loaded scene, and creates one only when nothing is loaded. A building value of 0 matches nothing
// because handles start at 1.
SceneData& World::SceneForNewRoot() {
    if (auto* s = FindScene(building)) return *s;
    if (auto* s = FindScene(active); s && s != persistent_.get()) return *s;
    if (!loaded_.empty()) return *loaded_.front();
    active = NewScene("").handle;
    return *loaded_.back();
}

// The returned reference outlives later growth of loaded_, since the vector moves only the owning
// pointers.
SceneData& World::NewScene(std::string name) {
    auto s = std::make_unique<SceneData>();
    s->handle = static_cast<int>(sceneNames_.size());
    s->name = std::move(name);
    sceneNames_.push_back(s->name);
    loaded_.push_back(std::move(s));
    return *loaded_.back();
}

std::vector<std::shared_ptr<GameObject>>& World::RootsOf(int handle) {
    // Lets Detach erase from the result without first checking that the scene still exists.
    static std::vector<std::shared_ptr<GameObject>> none;
    auto* s = FindScene(handle);
    return s ? s->roots : none;
}

std::vector<std::shared_ptr<GameObject>> World::RootsInLoadOrder() const {
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& s : loaded_) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
    roots.insert(roots.end(), persistent_->roots.begin(), persistent_->roots.end());
    return roots;
}

// Drops only the record. The name stays in sceneNames_, whose size supplies the next handle, so
// handles are not reused.
void World::RemoveScene(int handle) {
    loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s->handle == handle; }),
                  loaded_.end());
}

const std::string& World::SceneName(int handle) const {
    static const std::string none;
    return handle > 0 && handle < static_cast<int>(sceneNames_.size()) ? sceneNames_[handle] : none;
}

void World::MoveRoot(GameObject& g, SceneData& from, SceneData& to) {
    // Holds the object while neither list does.
    auto keep = std::static_pointer_cast<GameObject>(g.shared_from_this());
    from.roots.erase(std::remove(from.roots.begin(), from.roots.end(), keep), from.roots.end());
    to.roots.push_back(keep);
    g.scene_ = to.handle;
}

GameObject* World::ParentOf(const GameObject& g) {
    auto* p = g.transform_ ? g.transform_->parent_ : nullptr;
    return p ? p->Owner() : nullptr;
}

// Keeps items sorted by creation number. A new component goes at the end; an older one that is
// enabled again goes back to its place.
void World::ComponentList::Add(Component& c) {
    size_t at = items.size();
    if (!seqs.empty() && seqs.back() >= c.seq_) {
        // With seqs {3, 7, 9}, number 5 gets index 1. The check above ensures that an entry at or
        // above c.seq_ exists.
        at = static_cast<size_t>(std::lower_bound(seqs.begin(), seqs.end(), c.seq_) - seqs.begin());
        if (seqs[at] == c.seq_) {
            // Back in its own emptied slot (it left earlier this frame).
            if (items[at] == nullptr) items[at] = &c;
            c.*slot = at;
            return;
        }
    }
    if (at == items.size()) {
        c.*slot = at;
        items.push_back(&c);
        seqs.push_back(c.seq_);
        // Created before the walk began, so the walk reaches it too; components created during the
        // walk wait for the next one.
        if (walking && c.seq_ <= covers) ++end;
        return;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), &c);
    seqs.insert(seqs.begin() + static_cast<std::ptrdiff_t>(at), c.seq_);
    for (size_t i = at; i < items.size(); ++i)
        if (items[i]) items[i]->*slot = i;
    if (walking) {
        // The current item has shifted one slot, and without this step it would run twice. With
        // cursor 2 and end 5, an insert at 1 gives cursor 3 and end 6, and the newcomer is not
        // visited in this walk.
        if (at <= cursor) ++cursor;
        if (c.seq_ <= covers) ++end;
    }
}

// Empties the slot instead of erasing it, so a walk's cursor and the other components' slots stay
// right. The identity check makes it harmless to remove a component that is not in the list.
void World::ComponentList::Remove(Component& c) {
    size_t i = c.*slot;
    if (i < items.size() && items[i] == &c) {
        items[i] = nullptr;
        holes = true;
    }
}

// Closes the gaps in order, so seqs stays sorted for the search in Add: {A, null, C} becomes {A,
// C} and C's slot goes from 2 to 1.
void World::ComponentList::Compact() {
    if (!holes) return;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[kept] = items[i];
        seqs[kept] = seqs[i];
        items[kept]->*slot = kept;
        ++kept;
    }
    items.resize(kept);
    seqs.resize(kept);
    holes = false;
}

void World::Register(Component& c) {
    c.seq_ = ++nextSeq_;
    components_.Add(c);
}

// Can be called repeatedly: awoken_ allows one Awake in a lifetime, enableCalled_ one OnEnable
// until the next Disable, and startQueued_ one place in the start queue. During a build it only
// notes the component for EndBuild.
void World::Wake(Component& c) {
    if (c.destroyed_ || c.isTransform_) return;
    if (suppress_ > 0) {
        builtMeanwhile_.push_back(Shared(c));
        return;
    }
    auto* g = c.Owner();
    if (!g || !g->ActiveInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed or disabled the component or deactivated its object, so everything
    // is checked again.
    if (c.destroyed_ || !c.enabled_ || c.enableCalled_ || !c.Owner() || !g->ActiveInHierarchy()) return;
    // Set before the hook, so a Wake from inside OnEnable does not enable it a second time.
    c.enableCalled_ = true;
    if (!c.noUpdate_) updaters_.Add(c);
    if (!c.noLateUpdate_) lateUpdaters_.Add(c);
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(Shared(c));
    }
}

void World::ActivateTree(GameObject& root) {
    std::vector<std::shared_ptr<GameObject>> objects;
    CollectActive(root, objects);
    for (auto& g : objects) {
        // An earlier object's hook may have destroyed or deactivated this one since the list was
        // taken.
        if (g->IsDestroyed() || !g->ActiveInHierarchy()) continue;
        auto components = g->components_;
        for (auto& c : components) Wake(*c);
    }
}

// Works even when the root's own flag is already off, because CollectActive takes the root
// regardless. Routines are stopped on disabled components as well.
void World::DeactivateTree(GameObject& root) {
    std::vector<std::shared_ptr<GameObject>> objects;
    CollectActive(root, objects);
    for (auto& g : objects) {
        auto components = g->components_;
        for (auto& c : components) {
            Disable(*c);
            Routines::StopAll(*c);
        }
    }
}

void World::Disable(Component& c) {
    if (!c.enableCalled_) return;
    // Cleared before the hook, so a nested Disable returns at once and OnDisable runs once per
    // OnEnable.
    c.enableCalled_ = false;
    updaters_.Remove(c);
    lateUpdaters_.Remove(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::EndBuild(const std::vector<std::shared_ptr<GameObject>>& roots) {
    // Only the outermost build wakes anything: with suppress_ at 2, this call just lowers it to 1.
    if (--suppress_ > 0) return;
    // Taken out first, because the hooks run below may start another build that fills the list
    // again.
    auto meanwhile = std::move(builtMeanwhile_);
    builtMeanwhile_.clear();
    for (auto& r : roots)
        if (r && !r->IsDestroyed() && r->ActiveInHierarchy()) ActivateTree(*r);
    for (auto& w : meanwhile)
        if (auto c = w.lock()) Wake(*c);
}

void World::MarkDestroyed(GameObject& g) {
    g.MarkDead();
    for (auto& c : g.components_) c->MarkDead();
    for (auto& child : g.Tr().children_) MarkDestroyed(*child);
}

void World::QueueDestroy(std::shared_ptr<GameObject> g) {
    if (!g || g->destroyed_) return;
    // The whole subtree is marked now, though its hooks run only at the end of the frame.
    MarkDestroyed(*g);
    destroyQueue_.push_back(PendingDestroy{std::move(g), nullptr});
}

void World::QueueDestroy(std::shared_ptr<Component> c) {
    if (!c || c->destroyed_) return;
    if (c->isTransform_) {
        log::Warning("Destroying the Transform of '" + c->Name() + "' is not allowed; destroy the game object instead");
        return;
    }
    c->MarkDead();
    destroyQueue_.push_back(PendingDestroy{nullptr, std::move(c)});
}

// OnDisable comes before OnDestroy, and a component that never awoke gets no OnDestroy. Routines
// stop after the hook, which also ends those it started.
void World::FinalizeComponent(Component& c) {
    if (c.finalized_) return;
    c.MarkDead();
    Disable(c);
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    Routines::StopAll(c);
    c.RunDestroyedCallbacks();
    c.finalized_ = true;
    if (c.isTransform_) return;
    components_.Remove(c);
    updaters_.Remove(c);
    lateUpdaters_.Remove(c);
}

void World::Finalize(GameObject& g) {
    if (g.finalized_) return;
    g.MarkDead();
    auto components = g.components_;
    for (auto& c : components) FinalizeComponent(*c);
    g.RunDestroyedCallbacks();
    g.finalized_ = true;
    auto children = g.Tr().children_;
    for (auto& child : children) Finalize(*child);
    // Cut only after the children are finalized, so their hooks can still get from this object's
    // components to their owner.
    for (auto& c : components) {
        c->owner_ = nullptr;
        c->ownerActive_ = false;
    }
}

void World::Detach(GameObject& g) {
    auto keep = std::static_pointer_cast<GameObject>(g.shared_from_this());
    Transform& t = g.Tr();
    auto& siblings = t.parent_ ? t.parent_->children_ : RootsOf(g.scene_);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    t.parent_ = nullptr;
    Transform::RectsChanged();
    g.RefreshActiveInHierarchy();
}

void World::DestroyRootsNow(SceneData& scene) {
    // Hooks may add roots meanwhile; they go too.
    for (int round = 0; round < 8 && !scene.roots.empty(); ++round) {
        auto roots = scene.roots;
        for (auto& r : roots) {
            if (r->finalized_) continue;
            MarkDestroyed(*r);
            Finalize(*r);
            r->Tr().parent_ = nullptr;
            Transform::RectsChanged();
        }
        auto& v = scene.roots;
        v.erase(std::remove_if(v.begin(), v.end(), [](auto& r) { return r->finalized_; }), v.end());
    }
}

// Given the persistent handle, this destroys the objects but keeps the record, as RemoveScene
// searches only loaded_.
void World::UnloadNow(int handle) {
    if (auto* s = FindScene(handle)) DestroyRootsNow(*s);
    RemoveScene(handle);
}

void World::RunStart() {
    // Components queued by a Start hook go into the emptied queue and wait for the next call.
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    std::vector<std::shared_ptr<Component>> due;
    for (auto& w : batch)
        if (auto c = w.lock()) {
            // Cleared even if Start is skipped below, so that enabling the component again can
            // queue it again.
            c->startQueued_ = false;
            due.push_back(std::move(c));
        }
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->seq_ < b->seq_; });
    for (auto& c : due) {
        if (c->destroyed_ || c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
}

// Calls hook on each started, active component and drops those for which it returns false. The
// outer walk's state is saved and put back, so a hook may walk the same list again.
template <class Hook>
void World::RunEach(ComponentList& list, Hook hook) {
    const bool wasWalking = list.walking;
    const size_t wasCursor = list.cursor, wasEnd = list.end;
    const uint64_t wasCovers = list.covers;
    list.walking = true;
    list.end = list.items.size();
    list.covers = nextSeq_;
    // The end is read afresh at each step because Add can move it.
    for (list.cursor = 0; list.cursor < list.end; ++list.cursor) {
        const size_t i = list.cursor, n = list.end;
        // The components lie apart in memory: fetch ahead.
        if (i + 8 < n) __builtin_prefetch(list.items[i + 8]);
        Component* c = list.items[i];
        if (!c || !c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        if (!hook(*c)) list.Remove(*c);
    }
    list.walking = wasWalking;
    list.cursor = wasCursor;
    list.end = wasEnd;
    list.covers = wasCovers;
}

void World::RunUpdate() {
    RunEach(updaters_, [](Component& c) {
        Guard(c, "Update", [&] { c.Update(); });
        // Read after the call, so a component whose flag was set during it leaves the list, and
        // Wake will not add it back.
        return !c.noUpdate_;
    });
}

void World::RunLateUpdate() {
    RunEach(lateUpdaters_, [](Component& c) {
        Guard(c, "LateUpdate", [&] { c.LateUpdate(); });
        return !c.noLateUpdate_;
    });
}

void World::RunEndOfFrame() {
    // Last hooks can queue more destruction, which is carried out in this same call.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& p : batch) {
            if (p.object) {
                if (p.object->finalized_) continue;
                Finalize(*p.object);
                Detach(*p.object);
            } else if (p.component && !p.component->finalized_) {
                // Read before the owner link is cut; it is null when the object was finalized
                // earlier.
                auto* g = p.component->Owner();
                FinalizeComponent(*p.component);
                p.component->owner_ = nullptr;
                p.component->ownerActive_ = false;
                if (g) {
                    auto& list = g->components_;
                    list.erase(std::remove(list.begin(), list.end(), p.component), list.end());
                }
            }
        }
    }
    components_.Compact();
    updaters_.Compact();
    lateUpdaters_.Compact();
}

template <class Hook>
void World::Broadcast(const char* hookName, Hook hook) {
    // Fixed at the start, so components created by a hook are not called. Disabled components are,
    // since only awoken_ and the object's state are tested.
    size_t n = components_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_.items[i];
        if (!c || c->destroyed_ || !c->awoken_ || !c->Owner() || !c->Owner()->ActiveInHierarchy()) continue;
        Guard(*c, hookName, [&] { hook(*c); });
    }
}

void World::BroadcastQuit() {
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void World::BroadcastPause(bool paused) {
    Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::DestroyEverything() {
    for (int round = 0; round < 8; ++round) {
        bool any = !destroyQueue_.empty() || !persistent_->roots.empty();
        for (auto& s : loaded_) any = any || !s->roots.empty();
        if (!any) break;
        // Goes by index because hooks may add scenes and reallocate loaded_.
        for (size_t i = 0; i < loaded_.size(); ++i) DestroyRootsNow(*loaded_[i]);
        DestroyRootsNow(*persistent_);
        RunEndOfFrame();
    }
    Routines::Reset();
}

}  // namespace plat::detail

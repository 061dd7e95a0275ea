#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/log/Unhandled.h"

namespace plat::detail {

struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<std::shared_ptr<GameObject>> roots;
    bool loaded = true;
};

// The engine's object graph and the bookkeeping of the frame phases that run components.
// Engine side only; game code goes through GameObject, Component, SceneManager.
class World {
  public:
    static World& Get();
    // A fresh world with one empty, untitled scene.
    static void Reset();

    // Scenes.
    SceneData* FindScene(int handle);
    SceneData& SceneForNewRoot();
    SceneData& Persistent() { return *persistent_; }
    std::vector<std::unique_ptr<SceneData>>& Loaded() { return loaded_; }
    SceneData& NewScene(std::string name);
    // The roots of a scene, or an empty list when the handle names none.
    std::vector<std::shared_ptr<GameObject>>& RootsOf(int handle);
    // Every root, scenes in load order and then the persistent one; a copy, safe to walk while objects change.
    std::vector<std::shared_ptr<GameObject>> RootsInLoadOrder() const;
    void RemoveScene(int handle);
    const std::string& SceneName(int handle) const;
    int active = 0;
    int building = 0;  // the scene a builder fills, 0 when none

    void MoveRoot(GameObject& g, SceneData& from, SceneData& to);
    static GameObject* ParentOf(const GameObject& g);
    static void SetTemplate(GameObject& g, std::shared_ptr<const Template> t) { g.template_ = std::move(t); }
    static const std::vector<std::shared_ptr<Component>>& ComponentsOf(const GameObject& g) { return g.components_; }

    // Components and lifecycle.
    void Register(Component& c);
    void Wake(Component& c);
    // OnDisable, for a component whose OnEnable ran; it leaves the frame's update lists.
    void Disable(Component& c);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    // Building: no lifecycle until EndBuild, which wakes the tree, then anything else added meanwhile.
    void BeginBuild() { ++suppress_; }
    void EndBuild(const std::vector<std::shared_ptr<GameObject>>& roots);
    bool Building() const { return suppress_ > 0; }

    // Destruction.
    void MarkDestroyed(GameObject& g);
    void QueueDestroy(std::shared_ptr<GameObject> g);
    void QueueDestroy(std::shared_ptr<Component> c);
    // Destroys a scene's objects now and removes the scene (unloads).
    void UnloadNow(int handle);
    void DestroyEverything();

    // Phases.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();
    void BroadcastQuit();
    void BroadcastPause(bool paused);

    template <class F>
    static void Guard(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (...) {
            log::Unhandled(TypeName(typeid(c)) + "." + hook, std::current_exception());
        }
    }

  private:
    // Components in creation order, each knowing its slot; a slot empties when its component
    // leaves, and the list closes up at the end of the frame. A walk in progress keeps its place
    // when a component joins in the middle.
    struct ComponentList {
        std::vector<Component*> items;
        std::vector<uint64_t> seqs;  // each slot's creation number, kept for emptied slots too
        size_t Component::*slot;
        bool holes = false;
        // The walk in progress: the slot it is at, where it stops, and the newest creation it covers.
        bool walking = false;
        size_t cursor = 0, end = 0;
        uint64_t covers = 0;
        void Add(Component& c);
        void Remove(Component& c);
        void Compact();
    };
    template <class Hook>
    void RunEach(ComponentList& list, Hook hook);
    // Every awake component on an active object, in creation order.
    template <class Hook>
    void Broadcast(const char* hookName, Hook hook);

    struct PendingDestroy {
        std::shared_ptr<GameObject> object;
        std::shared_ptr<Component> component;
    };
    static void CollectActive(GameObject& g, std::vector<std::shared_ptr<GameObject>>& out);
    void Finalize(GameObject& g);
    void FinalizeComponent(Component& c);
    void Detach(GameObject& g);
    void DestroyRootsNow(SceneData& scene);

    std::vector<std::unique_ptr<SceneData>> loaded_;
    std::unique_ptr<SceneData> persistent_;
    std::vector<std::string> sceneNames_;  // by handle, unloaded ones included

    ComponentList components_{{}, {}, &Component::slot_};
    // The enabled ones on active objects whose Update or LateUpdate is overridden, as far as the
    // loop has seen: most objects of a scene sit inactive, and a frame should not walk them.
    ComponentList updaters_{{}, {}, &Component::updateSlot_};
    ComponentList lateUpdaters_{{}, {}, &Component::lateUpdateSlot_};
    std::vector<std::weak_ptr<Component>> startQueue_;
    std::vector<PendingDestroy> destroyQueue_;
    int suppress_ = 0;
    std::vector<std::weak_ptr<Component>> builtMeanwhile_;
    uint64_t nextSeq_ = 0;
};

// The routine scheduler of the Routines phase.
class Routines {
  public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(uint64_t id);
    static void StopAll(const Component& owner);
    static bool IsRunning(uint64_t id);
    static void RunPhase();
    static void Reset();
};

}  // namespace plat::detail

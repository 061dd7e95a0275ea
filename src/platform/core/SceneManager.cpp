/*
 * Queues scene loads and unloads and carries them out in RunScenesPhase, in request order. A load
 * runs the builder registered under the name, ends the build over the new roots and fires
 * SceneLoaded. After each request its operation is marked done, its Completed handlers run and
 * then its task finishes. Builders, queue and event share one static Scenes, while the loaded
 * scenes and the active handle live in World.
 */
#include "platform/core/SceneManager.h"

#include <map>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace plat {

using detail::World;

// Shared by the copies of an operation, so the caller's copy sees what the queued copy completes.
struct SceneOperation::State {
    bool done = false;
    Event<const SceneOperation&> completed;
    CompletionSource<> finished;
};

namespace {

struct Request {
    bool load;
    std::string name;
    // Read for loads only; an unload just carries Single.
    LoadSceneMode mode;
    SceneOperation op;
};

struct Scenes {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::function<void(Scene)>, std::less<>> builders;
    std::vector<Request> requests;
    Event<Scene, LoadSceneMode> loaded;
};

Scenes& S() {
    static Scenes s;
    return s;
}

void RequireRegistered(std::string_view name) {
    if (!SceneManager::IsRegistered(name)) throw ArgumentError("Scene '" + std::string(name) + "' is not registered");
}

void Load(const std::string& name, LoadSceneMode mode) {
    auto& w = World::Get();
    if (mode == LoadSceneMode::Single) {
        // Handles are collected first, so the loaded list is not being walked while scenes unload.
        std::vector<int> handles;
        for (auto& s : w.Loaded()) handles.push_back(s->handle);
        for (int h : handles) w.UnloadNow(h);
    }
    auto& scene = w.NewScene(name);
    int handle = scene.handle;
    if (mode == LoadSceneMode::Single) w.active = handle;
    // A copy, so a Register or Reset made from inside the builder can't destroy the function while
    // it runs.
    auto builder = S().builders.find(name)->second;
    int outer = w.building;
    w.building = handle;
    w.BeginBuild();
    try {
        builder(Scene(handle));
    } catch (...) {
        log::Unhandled("SceneManager.LoadScene(" + name + ")", std::current_exception());
    }
    // Reached after a throwing builder too: the error is logged, and whatever was built is still
    // finished and announced.
    w.building = outer;
    // Looked up again rather than reusing the earlier reference, since the builder has run in
    // between.
    auto* built = w.FindScene(handle);
    w.EndBuild(built ? built->roots : std::vector<std::shared_ptr<GameObject>>{});
    try {
        S().loaded.Invoke(Scene(handle), mode);
    } catch (...) {
        log::Unhandled("SceneManager.SceneLoaded", std::current_exception());
    }
}

void Unload(const std::string& name) {
    auto& w = World::Get();
    Scene target = SceneManager::GetSceneByName(name);
    if (!target.IsValid()) {
        log::Warning("UnloadScene: '" + name + "' is not loaded");
        return;
    }
    // Keeping the last scene also guarantees that front() below has a scene to make active.
    if (w.Loaded().size() == 1) {
        log::Warning("UnloadScene: '" + name + "' is the last loaded scene and stays");
        return;
    }
    int handle = target.Handle();
    w.UnloadNow(handle);
    if (w.active == handle) w.active = w.Loaded().front()->handle;
}

}  // namespace

SceneOperation::SceneOperation() : state_(std::make_shared<State>()) {}
bool SceneOperation::IsDone() const {
    return state_->done;
}
Event<const SceneOperation&>& SceneOperation::Completed() const {
    return state_->completed;
}
Task<> SceneOperation::AsTask() const {
    return state_->finished.GetTask();
}

void SceneManager::Register(std::string name, std::function<void(Scene)> builder) {
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return S().builders.find(name) != S().builders.end();
}

SceneOperation SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // An unknown name throws here, in the caller, not later in the phase.
    RequireRegistered(name);
    SceneOperation op;
    S().requests.push_back(Request{true, std::string(name), mode, op});
    return op;
}

SceneOperation SceneManager::UnloadScene(std::string_view name) {
    RequireRegistered(name);
    SceneOperation op;
    S().requests.push_back(Request{false, std::string(name), LoadSceneMode::Single, op});
    return op;
}

Scene SceneManager::GetActiveScene() {
    return Scene(World::Get().active);
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& w = World::Get();
    auto* s = w.FindScene(scene.Handle());
    // The persistent scene can't be made active.
    if (!s || s == &w.Persistent()) return false;
    w.active = scene.Handle();
    return true;
}

int SceneManager::SceneCount() {
    return static_cast<int>(World::Get().Loaded().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto& loaded = World::Get().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size()))
        throw ArgumentError("Scene index out of range: " + std::to_string(index));
    return Scene(loaded[index]->handle);
}

// Several loaded scenes may share a name after additive loads; the first in load-list order wins,
// which is also the one Unload removes.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : World::Get().Loaded())
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() {
    return S().loaded;
}

void SceneManager::RunScenesPhase() {
    // Taking the queue out means requests made by builders or handlers wait for the next phase and
    // can't disturb this loop. The clear is there because a moved-from vector has unspecified
    // contents.
    auto batch = std::move(S().requests);
    S().requests.clear();
    for (auto& r : batch) {
        if (r.load)
            Load(r.name, r.mode);
        else
            Unload(r.name);
        // Means processed, not succeeded: it is also set after a builder threw or an unload was
        // refused. It comes before the handlers so that they read IsDone as true.
        r.op.state_->done = true;
        try {
            r.op.state_->completed.Invoke(r.op);
        } catch (...) {
            log::Unhandled("SceneOperation.Completed", std::current_exception());
        }
        r.op.state_->finished.TrySetResult();
    }
}

// Also drops SceneLoaded handlers, but leaves loaded scenes alone. Operations of dropped requests
// stay not done.
void SceneManager::Reset() {
    S().builders.clear();
    S().requests.clear();
    S().loaded.Clear();
}

}  // namespace plat

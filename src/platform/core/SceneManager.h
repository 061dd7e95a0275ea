#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/core/Scene.h"

namespace plat {

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress; its work happens in the next frame's Scenes phase.
// When it is done, Completed handlers run, then awaiters.
class SceneOperation {
  public:
    SceneOperation();
    bool IsDone() const;
    Event<const SceneOperation&>& Completed() const;
    Task<> AsTask() const;
    auto operator co_await() const { return AsTask().operator co_await(); }

  private:
    friend class SceneManager;
    struct State;
    std::shared_ptr<State> state_;
};

class SceneManager {
  public:
    // The builder creates the scene's objects with GameObject::Create; Awake and OnEnable follow.
    static void Register(std::string name, std::function<void(Scene)> builder);
    static bool IsRegistered(std::string_view name);
    // An unknown name throws ArgumentError.
    static SceneOperation LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static SceneOperation UnloadScene(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int SceneCount();  // loaded scenes, the persistent one not counted
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);

    // Fired after a load's objects are awake, before its Completed handlers.
    static Event<Scene, LoadSceneMode>& SceneLoaded();

    // Engine side: the Scenes phase.
    static void RunScenesPhase();
    // Forgets registrations and pending requests.
    static void Reset();
};

}  // namespace plat

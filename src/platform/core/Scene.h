#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace plat {

class GameObject;

// A loaded scene, by handle. Handles of unloaded scenes stay valid to compare and read as unloaded.
class Scene {
  public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    int Handle() const { return handle_; }
    int RootCount() const;
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;

  private:
    int handle_ = 0;
};

}  // namespace plat

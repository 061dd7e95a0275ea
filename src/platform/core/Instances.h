#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace plat::detail {

// The live instances of one component kind, in creation order, for a phase step to walk.
template <class T>
class Instances {
  public:
    static void Add(T* p) { List().push_back(p); }
    static void Remove(T* p) { std::erase(List(), p); }

    // Calls f on each active, enabled instance, over a snapshot of handles: instances made or
    // destroyed by f are safe.
    template <class F>
    static void ForEachActive(F f) {
        std::vector<Ref<T>> live;
        live.reserve(List().size());
        for (T* p : List()) live.emplace_back(p);
        for (auto& r : live)
            if (r && r->IsActiveAndEnabled()) f(*r.Get());
    }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace plat::detail

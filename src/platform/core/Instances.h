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

    // As ForEachActive, for a step that only moves the instance's own counters: f runs on the list
    // itself and must make or destroy no object. Instances for which busy is false are skipped first.
    template <class B, class F>
    static void ForEachBusy(B busy, F f) {
        for (T* p : List())
            if (busy(*p) && p->IsActiveAndEnabled()) f(*p);
    }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace plat::detail

#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat::detail {

// Held by a kind that keeps a busy or an enabled list: where the instance stands on them.
struct InstanceMark {
    bool busy = false;     // on the busy list
    bool enabled = false;  // on the enabled list
    uint64_t made = 0;     // creation order
};

// The instances of one component kind that a phase step walks: those enabled on active objects,
// or those with work under way. Most instances of a scene sit inactive or idle, and a frame
// should not touch them. T holds an InstanceMark mark_ and befriends this class.
template <class T>
class Instances {
  public:
    static void Add(T* p) { p->mark_.made = ++Made(); }
    static void Remove(T* p) {
        if (p->mark_.busy) std::erase(Busy(), p);
        Disabled(p);
    }

    // Calls f on each active, enabled instance for which busy is true, in creation order, for a
    // kind that reports its OnEnable and OnDisable (Enabled, Disabled): only those are looked at.
    // f may make, enable, disable or destroy instances: the walk finds its place again by creation
    // order, and instances made during it wait for the next one.
    template <class B, class F>
    static void ForEachEnabled(B busy, F f) {
        auto& list = EnabledList();
        const uint64_t covers = Made();
        uint64_t last = 0, seen = Version();
        for (size_t i = 0;;) {
            if (Version() != seen) {
                seen = Version();
                i = static_cast<size_t>(std::partition_point(list.begin(), list.end(),
                                                             [last](const T* p) { return p->mark_.made <= last; }) -
                                        list.begin());
            }
            if (i >= list.size()) return;
            T* p = list[i++];
            if (p->mark_.made > covers) return;
            last = p->mark_.made;
            if (busy(*p) && !p->IsDestroyed() && p->IsActiveAndEnabled()) f(*p);
        }
    }

    // The instances that said they have work (MarkBusy), for a step that only moves the
    // instance's own counters: f runs on the list itself and must make or destroy no object.
    // Those for which busy is false have gone idle and leave the list; inactive ones stay on it.
    template <class B, class F>
    static void ForEachBusy(B busy, F f) {
        auto& list = Busy();
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            T* p = list[i];
            if (!busy(*p)) {
                p->mark_.busy = false;
                continue;
            }
            list[kept++] = p;
            if (p->IsActiveAndEnabled()) f(*p);
        }
        list.resize(kept);
    }

    // Puts an instance that has started some work on the busy list.
    static void MarkBusy(T* p) {
        if (p->mark_.busy) return;
        p->mark_.busy = true;
        Busy().push_back(p);
    }

    // From the instance's OnEnable and OnDisable: the enabled list keeps creation order.
    static void Enabled(T* p) {
        if (p->mark_.enabled) return;
        p->mark_.enabled = true;
        auto& list = EnabledList();
        auto at = list.end();
        if (!list.empty() && list.back()->mark_.made > p->mark_.made)
            at = std::lower_bound(list.begin(), list.end(), p, MadeBefore);
        list.insert(at, p);
        ++Version();
    }
    static void Disabled(T* p) {
        if (!p->mark_.enabled) return;
        p->mark_.enabled = false;
        auto& list = EnabledList();
        auto at = std::lower_bound(list.begin(), list.end(), p, MadeBefore);
        if (at != list.end() && *at == p) list.erase(at);
        ++Version();
    }

  private:
    static bool MadeBefore(const T* a, const T* b) { return a->mark_.made < b->mark_.made; }
    static std::vector<T*>& EnabledList() {
        static std::vector<T*> list;
        return list;
    }
    static uint64_t& Made() {
        static uint64_t made = 0;
        return made;
    }
    static std::vector<T*>& Busy() {
        static std::vector<T*> list;
        return list;
    }
    // Bumped whenever the enabled list changes, so a walk knows to find its place again.
    static uint64_t& Version() {
        static uint64_t version = 0;
        return version;
    }
};

}  // namespace plat::detail

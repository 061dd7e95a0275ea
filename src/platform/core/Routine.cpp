/*
 * Runs frame routines: Start puts a coroutine in an entry of one global list and resumes it at
 * once, and RunPhase later resumes those whose wait is over. Awaited routines form a chain from
 * top through child; the innermost frame is the one resumed, and Advance climbs to its parent when
 * it ends. An entry with an empty top is finished and stays listed until RunPhase sweeps it.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace plat::detail {
namespace {

struct Entry {
    uint64_t id;
    Component* owner;
    Routine::Handle top;
    std::string ownerType;
    bool running = false;
    bool stopRequested = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 0;
};

Scheduler g_routines;

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Clears top before destroying frames, so a Stop reached from a local's destructor finds nothing
// left to destroy. Frames go innermost first, as nested calls would unwind.
void DestroyChain(Entry& e) {
    std::vector<Routine::Handle> chain;
    for (auto h = e.top; h; h = h.promise().child) chain.push_back(h);
    e.top = {};
    e.stopRequested = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// Resumes h; when it finishes, its parent goes on at once.
void Advance(Entry& e, Routine::Handle h) {
    for (;;) {
        e.running = true;
        h.resume();
        e.running = false;
        // A routine that stops itself is still executing, so StopEntry only sets the flag and the
        // frames are destroyed here, once it has suspended.
        if (e.stopRequested) {
            DestroyChain(e);
            return;
        }
        auto& p = h.promise();
        if (!p.done) return;
        if (!p.parent) {
            if (p.error) log::Unhandled(e.ownerType + ".Routine", p.error);
            DestroyChain(e);
            return;
        }
        auto* parent = p.parent;
        parent->child = {};
        // A child's error is rethrown at the parent's co_await; only an error leaving the top
        // routine is logged.
        parent->childError = p.error;
        parent->wait = Routine::promise_type::Wait::None;
        h.destroy();
        h = Routine::Handle::from_promise(*parent);
    }
}

Entry* FindEntry(uint64_t id) {
    for (auto& e : g_routines.entries)
        if (e->id == id && e->top) return e.get();
    return nullptr;
}

void StopEntry(Entry& e) {
    if (!e.top) return;
    if (e.running)
        e.stopRequested = true;
    else
        DestroyChain(e);
}

}  // namespace

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto g = owner.GetGameObject();
    if (owner.IsDestroyed() || !g || !g->ActiveInHierarchy()) {
        log::Error("Routine could not start: the game object '" + owner.Name() + "' is inactive");
        h.destroy();
        return {};
    }
    // Ids start at 1, because 0 marks an empty RoutineHandle.
    auto entry = std::make_unique<Entry>(Entry{++g_routines.nextId, &owner, h, TypeName(typeid(owner))});
    Entry* e = entry.get();
    g_routines.entries.push_back(std::move(entry));
    uint64_t id = e->id;
    // Runs to the first wait, so the returned handle may name a routine that has already finished.
    Advance(*e, h);
    return RoutineHandle(id);
}

void Routines::Stop(uint64_t id) {
    if (auto* e = FindEntry(id)) StopEntry(*e);
}

void Routines::StopAll(const Component& owner) {
    for (auto& e : g_routines.entries)
        if (e->owner == &owner) StopEntry(*e);
}

bool Routines::IsRunning(uint64_t id) {
    return FindEntry(id) != nullptr;
}

void Routines::RunPhase() {
    // Routines started during the loop are appended past n and have already run this frame.
    size_t n = g_routines.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *g_routines.entries[i];
        if (!e.top || e.running || e.owner->IsDestroyed()) continue;
        auto h = Innermost(e.top);
        bool ready = false;
        try {
            ready = h.promise().Ready();
        } catch (...) {
            log::Unhandled(e.ownerType + ".Routine", std::current_exception());
            DestroyChain(e);
            continue;
        }
        if (ready) Advance(e, h);
    }
    auto& all = g_routines.entries;
    all.erase(std::remove_if(all.begin(), all.end(), [](auto& e) { return !e->top && !e->running; }), all.end());
}

void Routines::Reset() {
    for (auto& e : g_routines.entries)
        if (e->top) DestroyChain(*e);
    g_routines.entries.clear();
}

}  // namespace plat::detail

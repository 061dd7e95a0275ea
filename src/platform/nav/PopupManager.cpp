/*
 * Builds popups from registered templates and decides when a queued one may show. UIPopup::Show
 * comes in through RequestShow, which either calls back BeginShow or puts the popup in the waiting
 * list. When a popup closes or is destroyed it calls Release, which hands the single queue slot to
 * the next in line. Configurations, slot and waiting list share one process-wide state without a
 * lock.
 */
#include "platform/nav/PopupManager.h"

#include <deque>
#include <map>

#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/nav/UIPopup.h"

namespace plat {
namespace {

struct PopupConfig {
    Template popupTemplate;
    bool useQueue = false;
    std::string parentPath;
};

struct ManagerState {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, PopupConfig, std::less<>> configs;
    Ref<UIPopup> current;
    std::deque<Ref<UIPopup>> waiting;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// The template that builds the popup inactive, so that nothing in it wakes before Show.
Template Inactive(const Template& t) {
    // The builder is captured by value, so the result does not depend on t staying alive.
    return Template{t.name, [builder = t.builder](Ref<GameObject> root) {
                        if (builder) builder(root);
                        if (root) root->SetActive(false);
                    }};
}

Ref<Transform> ParentAt(const std::string& path, std::string_view popup) {
    if (path.empty()) return {};
    if (auto parent = GameObject::Find(path)) return parent->GetTransform();
    log::Warning("PopupManager: parent \"" + path + "\" of popup \"" + std::string(popup) +
                 "\" not found; the popup is made at the scene root");
    return {};
}

}  // namespace

void PopupManager::RegisterPopup(std::string name, Template popupTemplate, bool useQueue, std::string parentPath) {
    // Registering a name again replaces its configuration; popups already made keep the name and
    // queue flag they were given.
    State().configs[std::move(name)] = PopupConfig{std::move(popupTemplate), useQueue, std::move(parentPath)};
}

bool PopupManager::HasPopup(std::string_view name) {
    return State().configs.find(name) != State().configs.end();
}

Ref<UIPopup> PopupManager::GetPopup(std::string_view name) {
    auto it = State().configs.find(name);
    if (it == State().configs.end()) {
        log::Warning("PopupManager: no popup named \"" + std::string(name) + "\"");
        return {};
    }
    const PopupConfig& config = it->second;
    auto root = Instantiate(Inactive(config.popupTemplate), ParentAt(config.parentPath, name));
    if (!root) return {};
    // A UIPopup that the builder put on the root is used; otherwise one is added.
    auto popup = root->GetComponent<UIPopup>();
    if (!popup) popup = root->AddComponent<UIPopup>();
    popup->Configure(it->first, config.useQueue);
    return popup;
}

Ref<UIPopup> PopupManager::CurrentVisibleQueuePopup() {
    return State().current;
}

int PopupManager::WaitingCount() {
    int n = 0;
    // Empty Refs left in the list are not counted; Release drops them.
    for (auto& p : State().waiting) n += static_cast<bool>(p);
    return n;
}

void PopupManager::Reset() {
    State() = ManagerState{};
}

void PopupManager::RequestShow(UIPopup& popup, bool instant) {
    auto& s = State();
    if (!popup.UseQueue()) {
        popup.BeginShow(instant);
        return;
    }
    if (s.current && s.current.Get() != &popup) {
        // This flag makes a second Show return early, so a popup stands in the list only once. The
        // instant choice is kept for Release to use.
        popup.waiting_ = true;
        popup.waitingInstant_ = instant;
        s.waiting.push_back(Ref<UIPopup>(&popup));
        return;
    }
    // The slot is taken before BeginShow, because an instant show raises Shown inside that call
    // and a handler may request another queued popup.
    s.current = Ref<UIPopup>(&popup);
    popup.BeginShow(instant);
}

void PopupManager::Release(UIPopup& popup) {
    auto& s = State();
    std::erase_if(s.waiting, [&](const Ref<UIPopup>& p) { return !p || p.Get() == &popup; });
    // Another popup holds the slot, so leaving the list was enough. With A showing and B and C
    // waiting, releasing B leaves C waiting; releasing A then shows C.
    if (s.current.Get() != &popup && s.current) return;
    s.current = {};
    while (!s.waiting.empty()) {
        auto next = s.waiting.front();
        s.waiting.pop_front();
        if (!next) continue;
        next->waiting_ = false;
        s.current = next;
        next->BeginShow(next->waitingInstant_);
        return;
    }
}

}  // namespace plat

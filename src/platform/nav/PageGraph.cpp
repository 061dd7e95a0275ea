/*
 * Keeps a list of named pages and moves the active state from one to another. Registration and
 * GoToNode both look names up through Find, a linear search, and keep active_ in step with the
 * page that is switched on.
 */
#include "platform/nav/PageGraph.h"

#include "platform/log/Log.h"

namespace plat {

const PageGraph::Node* PageGraph::Find(std::string_view name) const {
    for (auto& n : nodes_)
        if (n.name == name) return &n;
    return nullptr;
}

void PageGraph::RegisterNode(std::string name, Ref<GameObject> page) {
    bool first = nodes_.empty();
    // The second test matters when the active node is registered again: its new page must be
    // shown, not hidden.
    bool isActive = first || name == active_;
    if (auto* existing = const_cast<Node*>(Find(name)))
        existing->page = page;
    else
        nodes_.push_back(Node{name, page});
    if (first) active_ = name;
    if (page) page->SetActive(isActive);
}

Ref<GameObject> PageGraph::FindNode(std::string_view name) const {
    auto* n = Find(name);
    return n ? n->page : Ref<GameObject>();
}

std::vector<std::string> PageGraph::NodeNames() const {
    std::vector<std::string> names;
    for (auto& n : nodes_) names.push_back(n.name);
    return names;
}

bool PageGraph::GoToNode(std::string_view name) {
    auto* to = Find(name);
    if (!to) {
        log::Warning("PageGraph: no node named \"" + std::string(name) + "\"");
        return false;
    }
    if (to->name == active_) return true;
    // Copies: the pages' OnDisable and OnEnable may register nodes.
    std::string from = active_;
    std::string next = to->name;
    Ref<GameObject> page = to->page;
    // The old page's OnDisable still sees the old name as active; the new page's OnEnable already
    // sees the new one.
    if (auto old = FindNode(from)) old->SetActive(false);
    active_ = next;
    if (page) page->SetActive(true);
    nodeChanged_.Invoke(from, active_);
    return true;
}

}  // namespace plat

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace plat {

// Named pages of one screen, exactly one of them shown: the graph's active node.
class PageGraph : public Component {
  public:
    // Adds a node. The first one registered becomes the active node and is shown; later ones are
    // hidden. A name registered again takes the new page.
    void RegisterNode(std::string name, Ref<GameObject> page);
    // "" before any node is registered.
    const std::string& ActiveNodeName() const { return active_; }
    Ref<GameObject> ActivePage() const { return FindNode(active_); }
    // The page of a node, or empty.
    Ref<GameObject> FindNode(std::string_view name) const;
    std::vector<std::string> NodeNames() const;

    // Switches at once: the old page is hidden, the new one shown, then NodeChanged(from, to)
    // fires. Going to the active node changes nothing and returns true; an unknown name
    // returns false with a warning.
    bool GoToNode(std::string_view name);
    Event<const std::string&, const std::string&>& NodeChanged() { return nodeChanged_; }

  private:
    struct Node {
        std::string name;
        Ref<GameObject> page;
    };
    const Node* Find(std::string_view name) const;

    std::vector<Node> nodes_;
    std::string active_;
    Event<const std::string&, const std::string&> nodeChanged_;
};

}  // namespace plat

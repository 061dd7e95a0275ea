#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A console trace of the start-up road for the executable: each scene loaded, each template placed
// under the title's canvases or the home canvas, or under a popup there, and its removal, a web page's
// load, the rows of the notices list, the text typed
// into a name field, each server call by name (heartbeats left out) and the title's status and download
// texts as they change. Never a token, an id or a serial number.
class RoadTrace : public plat::Component {
  public:
    // A kept object with the trace.
    static void Begin();

  protected:
    void Awake() override;
    void OnDestroy() override;
    // After the frame's routines, which place the title's popups.
    void LateUpdate() override;

  private:
    void Line(const std::string& text);
    struct Placed {
        plat::Ref<plat::GameObject> object;
        std::string name;
        int pageStatus = 0;
        std::string typed;
        int rows = 0;
    };

    void PlacedUnder(const plat::Ref<plat::GameObject>& parent, const std::string& parentName, int depth);
    void Watch(Placed& placed);

    plat::HandlerId sceneLoaded_ = 0;
    plat::HandlerId sent_ = 0;
    std::vector<Placed> seen_;
    std::string status_;
    std::string progress_;
};

#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A console trace of the road for the executable: each scene loaded, each template placed under the
// title's canvases, the home canvas or the battle canvas, or under a popup there, and its removal, a web
// page's load, the rows of the notices list, the text typed into a name field, each server call by name
// with its result code as its answer comes back (heartbeats left out), each battle's outcome as its
// quest end goes out and the title's status and download texts as they change; the run's end adds the
// player summary.
// With a JSON file each line is also written there as one JSON object per line. Never a token, an id
// or a serial number.
class RoadTrace : public plat::Component {
  public:
    // A kept object with the trace; with a file, the JSON lines are added at its end too.
    static void Begin(const std::filesystem::path& jsonLines = {});
    // The player summary on the console, and as the last JSON line.
    static void Summary(const std::string& text);
    // A line of the given kind: its console text, and its fields for the JSON line.
    using Value = std::variant<std::string, long long>;
    static void Line(std::string_view kind, const std::string& text,
                     std::initializer_list<std::pair<std::string_view, Value>> fields = {});

  protected:
    void Awake() override;
    void OnDestroy() override;
    // After the frame's routines, which place the title's popups.
    void LateUpdate() override;

  private:
    struct Placed {
        plat::Ref<plat::GameObject> object;
        std::string name;
        int pageStatus = 0;
        std::string typed;
        int rows = 0;
        int pages = 0;  // presses a picture-page tutorial has handled
    };

    void PlacedUnder(const plat::Ref<plat::GameObject>& parent, const std::string& parentName, int depth);
    void Watch(Placed& placed);

    plat::HandlerId sceneLoaded_ = 0;
    plat::HandlerId answered_ = 0;
    std::vector<Placed> seen_;
    std::string status_;
    std::string progress_;
    std::string story_;  // the story page shown
};

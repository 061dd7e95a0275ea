#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TapGesture.h"

// What every tutorial shares: the blocking panel, showing and moving its objects, one-tap listening and the
// progress flag's write.
namespace tutorial {

void SetPanel(bool raised);
void Show(const plat::Ref<plat::GameObject>& object, bool shown);
void Move(const plat::Ref<plat::GameObject>& object, float x, float y);
plat::Ref<plat::Transform> PageRoot();

// A subscription to one gesture that detaches itself on its first tap, before its action runs. Attaching a
// new one replaces (and detaches) the one held.
class Handler {
  public:
    Handler() = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    ~Handler() { Detach(); }

    void Attach(const plat::Ref<plat::TapGesture>& gesture, std::function<void()> action);
    void Detach();
    bool Attached() const { return id_ != 0; }

  private:
    plat::Ref<plat::TapGesture> gesture_;
    plat::HandlerId id_ = 0;
};

// The flag set at 200: the server asked (its answer is not looked at), then the local record written
// whatever came back, so the tutorial does not show again in this run.
plat::Task<> WriteFlag(std::string flag);

}  // namespace tutorial

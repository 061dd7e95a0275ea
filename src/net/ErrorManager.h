#pragma once

#include <cstdint>

#include "foundation/SingletonManager.h"
#include "net/ErrorNetwork.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"

// Creates the communication-error dialog when its scene starts and keeps it.
class ErrorManager : public SingletonManager<ErrorManager> {
  public:
    plat::Ref<ErrorNetwork> errNetwork() const { return errNetwork_; }
    void SeterrNetwork(plat::Ref<ErrorNetwork> dialog) { errNetwork_ = std::move(dialog); }

    // Completes at once and does nothing: failed calls are reported by the call frame and the screens.
    plat::Task<> NetworkError(std::int16_t result);

  protected:
    void Start() override;

  private:
    plat::Ref<ErrorNetwork> errNetwork_;
};

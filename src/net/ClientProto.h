#pragma once

#include <memory>

#include "net/IProtocol.h"
#include "net/ProtocolReq.h"

// The one place where request envelopes are made, and the one place that reads what they carry of the
// player state, the version master table and the application.
class ClientProto {
  public:
    // Wraps a request record for the current player (UserManager.UserSN). Calls from 1000 up also carry
    // ClientVersionData.Find(11), the application's version and UserManager.Token; they fail, making no
    // envelope, when the version table is not loaded.
    static ProtocolReq Req(std::shared_ptr<IProtocol> req);
};

#pragma once

#include <memory>

#include "net/EnvelopeSource.h"
#include "net/IProtocol.h"
#include "net/ProtocolReq.h"

// The one place where request envelopes are made.
class ClientProto {
  public:
    // Wraps a request record for the current player. Calls from 1000 up read the version table and fail,
    // making no envelope, when it is not loaded.
    static ProtocolReq Req(std::shared_ptr<IProtocol> req);
    static ProtocolReq Req(std::shared_ptr<IProtocol> req, const EnvelopeSource& source);

    // The source Req reads; nullptr restores the state of a fresh install (UserSN -1, empty token, no
    // version table, the application's version).
    static void SetSource(const EnvelopeSource* source);
};

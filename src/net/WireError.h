#pragma once

#include <string>
#include <string_view>

#include "platform/base/Error.h"

// A message that is not a valid document of the expected layout. Nothing of the message is used. The text
// and the path name layouts and kinds only, never values read from the wire.
class WireError : public plat::Error {
  public:
    using plat::Error::Error;

    // Where the read failed, outermost first ("ProtocolRes.Res > StartRes.Units > UnitData.Level").
    const std::string& Path() const { return path_; }
    // Called while the error leaves a record, so the message itself stays exactly as raised.
    void AddOuter(std::string_view where) {
        path_ = path_.empty() ? std::string(where) : std::string(where) + " > " + path_;
    }

  private:
    std::string path_;
};

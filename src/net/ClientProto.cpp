#include "net/ClientProto.h"

#include <utility>

#include "net/Device.h"
#include "platform/base/Error.h"
#include "platform/device/Application.h"

namespace {

class FreshInstall final : public EnvelopeSource {
  public:
    std::int64_t UserSN() const override { return -1; }
    std::optional<std::string> Token() const override { return std::string(); }
    std::int32_t PatchVersion() const override {
        throw plat::InvalidOperationError("the version master table is not loaded");
    }
    std::string ClientVersion() const override { return plat::Application::Version(); }
};

const FreshInstall kFreshInstall;
const EnvelopeSource* current = &kFreshInstall;

}  // namespace

ProtocolReq ClientProto::Req(std::shared_ptr<IProtocol> req) {
    return Req(std::move(req), *current);
}

ProtocolReq ClientProto::Req(std::shared_ptr<IProtocol> req, const EnvelopeSource& source) {
    std::int32_t patchVersion = 0;
    std::optional<std::string> clientVersion = std::string();
    std::optional<std::string> authToken = std::string();
    // The test is on the record's own ProtocolID, so FavoriteUnitChange (1005) and TrainingCheckTime (1016)
    // count as game calls like the rest.
    if (req != nullptr && static_cast<std::uint16_t>(req->GetProtocolID()) >= kGameCallsFrom) {
        patchVersion = source.PatchVersion();
        clientVersion = source.ClientVersion();
        authToken = source.Token();
    }
    return ProtocolReq(source.UserSN(), std::move(req), static_cast<std::int32_t>(Device::Android), patchVersion,
                       std::move(clientVersion), std::move(authToken));
}

void ClientProto::SetSource(const EnvelopeSource* source) {
    current = source != nullptr ? source : &kFreshInstall;
}

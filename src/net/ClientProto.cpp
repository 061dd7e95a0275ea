#include "net/ClientProto.h"

#include <optional>
#include <string>
#include <utility>

#include "data/master/ClientVersionData.h"
#include "data/player/UserManager.h"
#include "net/DeviceCode.h"
#include "platform/device/Application.h"

ProtocolReq ClientProto::Req(std::shared_ptr<IProtocol> req) {
    constexpr int os = static_cast<int>(Device::Android);
    std::int32_t patchVersion = 0;
    std::optional<std::string> clientVersion = std::string();
    std::optional<std::string> authToken = std::string();
    // The test is on the record's own ProtocolID, so FavoriteUnitChange (1005) and TrainingCheckTime (1016)
    // count as game calls like the rest.
    if (req != nullptr && static_cast<std::uint16_t>(req->GetProtocolID()) >= kGameCallsFrom) {
        patchVersion = ClientVersionData::Instance()->Find(os);
        clientVersion = plat::Application::Version();
        authToken = UserManager::Token;
    }
    return ProtocolReq(UserManager::UserSN, std::move(req), os, patchVersion, std::move(clientVersion),
                       std::move(authToken));
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a request envelope reads of the player state, the version master table and the application.
// A stand-in until the player-state store and the master tables answer these themselves: the store
// installs its own source with ClientProto::SetSource.
class EnvelopeSource {
  public:
    virtual ~EnvelopeSource() = default;

    // UserManager.UserSN: -1 while the device holds no account.
    virtual std::int64_t UserSN() const = 0;
    // UserManager.Token: the auth token, whatever it holds (nothing stands for a null token).
    virtual std::optional<std::string> Token() const = 0;
    // ClientVersionData.Find(11): the patch version of the row for OS 11, 0 without such a row; throws
    // when the version table is not loaded.
    virtual std::int32_t PatchVersion() const = 0;
    // The application's version string.
    virtual std::string ClientVersion() const = 0;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "net/AccountRecords.h"
#include "net/ServiceReplies.h"
#include "net/StartRes.h"
#include "platform/async/Task.h"

// The calls before and around sign-in. Each resolves to its response record, or to nothing when the server
// reports a failure (logged by call name); the frame's row of each call says where it differs. The account
// values they send are read from UserManager when the request is built; none of them writes UserManager
// apart from the version flags.
namespace Service {

// Succeeds on 0 and on 1 (a differing version); copies the version flags on every answer.
plat::Task<std::shared_ptr<StartUpRes>> StartUp();
// The older registration; nothing calls it.
plat::Task<std::shared_ptr<UserRegistRes>> UserRegist();
// The older sign-in with the saved auth token; nothing calls it.
plat::Task<std::shared_ptr<AuthRes>> Auth();
// The login snapshot of UserManager.UserSN.
plat::Task<std::shared_ptr<StartRes>> Start();

// The sign-in with the authentication service's ID token: (the record, 0) on success, (nothing, the
// result) on any other result. A success may still come without a record: only (record, 0) is signed in.
using Auth1Result = RecordAndCode<Auth1Res>;
plat::Task<Auth1Result> Auth1(std::string idToken);

// Signs a linked account back in after a takeover; stores nothing itself.
plat::Task<std::shared_ptr<ReAuthRes>> ReAuth(std::string userID, std::string token);
// Registers the authentication service's user; the caller saves the answer with UserManager::SaveUser.
plat::Task<std::shared_ptr<UserRegist1Res>> UserRegist1(std::string userID, std::string token);

plat::Task<std::shared_ptr<KiyakuUpRes>> KiyakuUp(std::int32_t flag);
// -1043 shows the sign-in-again overlay; any other failing result still hands out the record.
plat::Task<std::shared_ptr<BirthUpRes>> BirthUp(std::int32_t year, std::int32_t month);
plat::Task<std::shared_ptr<PlayerNameUpRes>> PlayerNameUp();
// A failing result copies the version flags and still hands out the record.
plat::Task<std::shared_ptr<PlayerNameChangeRes>> PlayerNameChange(std::string name);

}  // namespace Service

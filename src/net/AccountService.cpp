/*
 * Builds the request record of each account call and hands it to the shared send helpers with the
 * call's ProtocolID. Each call passes a builder rather than a finished record, so the player
 * values it reads are those of the moment the builder runs. Arguments travel inside the closure,
 * which owns its copies. Records with a Device field start from DeviceRequest, the others from a
 * plain record. Nothing here stores an answer; the caller gets it through the returned task.
 */
#include "net/AccountService.h"

#include "data/player/UserManager.h"
#include "net/DeviceRequest.h"
#include "net/ServiceReplies.h"
#include "platform/device/Application.h"

namespace Service {

plat::Task<std::shared_ptr<StartUpRes>> StartUp() {
    return SendTyped<StartUpRes>(ProtocolID::StartUp, [] {
        auto req = DeviceRequest<StartUpReq>();
        req->Version = plat::Application::Version();
        return req;
    });
}

plat::Task<std::shared_ptr<UserRegistRes>> UserRegist() {
    // With no value beyond the device to send, the template instance itself serves as the builder.
    return SendTyped<UserRegistRes>(ProtocolID::UserRegist, &DeviceRequest<UserRegistReq>);
}

plat::Task<std::shared_ptr<AuthRes>> Auth() {
    return SendTyped<AuthRes>(ProtocolID::Auth, [] {
        auto req = DeviceRequest<AuthReq>();
        req->UserID = UserManager::UserID;
        req->UserType = UserManager::UserType;
        req->Token = UserManager::Token;
        return req;
    });
}

plat::Task<std::shared_ptr<StartRes>> Start() {
    return SendTyped<StartRes>(ProtocolID::Start, [] {
        auto req = std::make_shared<StartReq>();
        req->UserSN = UserManager::UserSN;
        return req;
    });
}

plat::Task<Auth1Result> Auth1(std::string idToken) {
    return SendForPair<Auth1Res>(ProtocolID::Auth1, [idToken = std::move(idToken)] {
        auto req = DeviceRequest<Auth1Req>();
        req->UserID = UserManager::UserID;
        req->UserType = UserManager::UserType;
        // Token holds the ID token here, unlike in Auth, where the same field carries the saved
        // auth token; that one goes into AuthToken below.
        req->Token = idToken;
        req->AuthToken = UserManager::Token;
        return req;
    });
}

plat::Task<std::shared_ptr<ReAuthRes>> ReAuth(std::string userID, std::string token) {
    return SendTyped<ReAuthRes>(ProtocolID::ReAuth, [userID = std::move(userID), token = std::move(token)] {
        auto req = DeviceRequest<ReAuthReq>();
        // Copied, not moved: the captures are const inside the lambda, so a run of the builder
        // leaves them whole.
        req->UserID = userID;
        req->FBToken = token;
        return req;
    });
}

plat::Task<std::shared_ptr<UserRegist1Res>> UserRegist1(std::string userID, std::string token) {
    return SendTyped<UserRegist1Res>(ProtocolID::UserRegist1, [userID = std::move(userID), token = std::move(token)] {
        auto req = DeviceRequest<UserRegist1Req>();
        req->UserID = userID;
        req->Token = token;
        return req;
    });
}

plat::Task<std::shared_ptr<KiyakuUpRes>> KiyakuUp(std::int32_t flag) {
    return SendTyped<KiyakuUpRes>(ProtocolID::KiyakuUp, [flag] {
        auto req = std::make_shared<KiyakuUpReq>();
        req->Flag = flag;
        return req;
    });
}

plat::Task<std::shared_ptr<BirthUpRes>> BirthUp(std::int32_t year, std::int32_t month) {
    return SendTyped<BirthUpRes>(ProtocolID::BirthUp, [year, month] {
        auto req = std::make_shared<BirthUpReq>();
        // Both numbers go out as given, so keeping the month within 1 to 12 is up to the caller.
        req->Year = year;
        req->Month = month;
        return req;
    });
}

plat::Task<std::shared_ptr<PlayerNameUpRes>> PlayerNameUp() {
    return SendTyped<PlayerNameUpRes>(ProtocolID::PlayerNameUp, &NewRecord<PlayerNameUpReq>);
}

plat::Task<std::shared_ptr<PlayerNameChangeRes>> PlayerNameChange(std::string name) {
    return SendTyped<PlayerNameChangeRes>(ProtocolID::PlayerNameChange, [name = std::move(name)] {
        auto req = std::make_shared<PlayerNameChangeReq>();
        req->Name = name;
        return req;
    });
}

}  // namespace Service

#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the start-up, registration, sign-in, terms, birth-date and name calls. Their ProtocolIDs are
// below 1000, so the envelope carries no token: the calls that need one carry it in the record itself.
// Device fields hold 11 (Android).

struct StartUpReq final : Protocol<StartUpReq> {
    std::int32_t Device = 0;
    std::string Version;  // the app's own version string
    VD_FIELDS(StartUpReq, Device, Version)
};

struct StartUpRes final : Protocol<StartUpRes> {
    std::string Version;  // the client version the server expects
    VD_FIELDS(StartUpRes, Version)
};

struct UserRegistReq final : Protocol<UserRegistReq> {
    std::int32_t Device = 0;
    VD_FIELDS(UserRegistReq, Device)
};

struct UserRegist1Req final : Protocol<UserRegist1Req> {
    std::int32_t Device = 0;
    std::string UserID;  // the authentication service's user id
    std::string Token;   // that user's ID token
    VD_FIELDS(UserRegist1Req, Device, UserID, Token)
};

// The new account, as both registration calls answer it.
struct RegisteredAccount {
    std::string UserID;
    std::string Token;  // the auth token; sealed at rest, never logged
    std::int32_t UserType = 0;
    std::int64_t UserSN = 0;
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    std::int64_t Identity = 0;
    VD_FIELDS(RegisteredAccount, UserID, Token, UserType, UserSN, RealCash, BonusCash, Identity)
};

struct UserRegistRes final : Protocol<UserRegistRes>, RegisteredAccount {};

struct UserRegist1Res final : Protocol<UserRegist1Res>, RegisteredAccount {};

struct AuthReq final : Protocol<AuthReq> {
    std::string UserID;
    std::int32_t UserType = 0;
    std::string Token;  // the auth token
    std::int32_t Device = 0;
    VD_FIELDS(AuthReq, UserID, UserType, Token, Device)
};

struct Auth1Req final : Protocol<Auth1Req> {
    std::string UserID;
    std::int32_t UserType = 0;
    std::string Token;  // the authentication service's ID token
    std::int32_t Device = 0;
    std::string AuthToken;  // the auth token
    VD_FIELDS(Auth1Req, UserID, UserType, Token, Device, AuthToken)
};

// What both sign-in calls answer.
struct SignedInAccount {
    std::int64_t UserSN = 0;
    std::int32_t Kiyaku = 0;  // 0: the terms are not accepted yet
    bool IsName = false;
    VD_FIELDS(SignedInAccount, UserSN, Kiyaku, IsName)
};

struct AuthRes final : Protocol<AuthRes>, SignedInAccount {};

struct Auth1Res final : Protocol<Auth1Res>, SignedInAccount {};

struct ReAuthReq final : Protocol<ReAuthReq> {
    std::string UserID;   // the linked account's user id
    std::string FBToken;  // its ID token
    std::int32_t Device = 0;
    VD_FIELDS(ReAuthReq, UserID, FBToken, Device)
};

struct ReAuthRes final : Protocol<ReAuthRes> {
    std::int64_t Identity = 0;
    std::string Token;  // the account's new auth token
    std::int64_t UserSN = 0;
    VD_FIELDS(ReAuthRes, Identity, Token, UserSN)
};

struct StartReq final : Protocol<StartReq> {
    std::int64_t UserSN = 0;
    VD_FIELDS(StartReq, UserSN)
};

struct KiyakuUpReq final : Protocol<KiyakuUpReq> {
    std::int32_t Flag = 0;  // 1: the terms are accepted
    VD_FIELDS(KiyakuUpReq, Flag)
};

struct KiyakuUpRes final : Protocol<KiyakuUpRes> {
    static constexpr auto Fields = std::tuple{};
};

struct BirthUpReq final : Protocol<BirthUpReq> {
    std::int32_t Year = 0;
    std::int32_t Month = 0;  // 1 to 12
    VD_FIELDS(BirthUpReq, Year, Month)
};

struct BirthUpRes final : Protocol<BirthUpRes> {
    static constexpr auto Fields = std::tuple{};
};

struct PlayerNameChangeReq final : Protocol<PlayerNameChangeReq> {
    std::string Name;
    VD_FIELDS(PlayerNameChangeReq, Name)
};

struct PlayerNameChangeRes final : Protocol<PlayerNameChangeRes> {
    static constexpr auto Fields = std::tuple{};
};

struct PlayerNameUpReq final : Protocol<PlayerNameUpReq> {
    std::int32_t Flag = 0;  // never set by the client
    VD_FIELDS(PlayerNameUpReq, Flag)
};

struct PlayerNameUpRes final : Protocol<PlayerNameUpRes> {
    static constexpr auto Fields = std::tuple{};
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// What a player buff raises: the value space of ClientPlayerBuffData::Data::Category.
enum class PlayerBuffCategory : int32_t {
    PlayerExpUp = 1,
    WeaponDropUp = 2,
    MoneyDropUp = 3,
    GachaTicketDropUp = 4,
};

// The player's timed buffs, among them those that the inn's host grants.
class ClientPlayerBuffData : public MasterTable<ClientPlayerBuffData> {
  public:
    static constexpr std::string_view ClassName = "ClientPlayerBuffData";

    struct Data {
        int32_t PlayerBuffID = 0;
        std::string Name;
        int32_t Category = 0;
        float Value1 = 0.0f;
        float Value2 = 0.0f;
        float Value3 = 0.0f;
        float Value4 = 0.0f;
        float Value5 = 0.0f;
        VD_FIELDS(Data, PlayerBuffID, Name, Category, Value1, Value2, Value3, Value4, Value5)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int playerBuffID) const { return FirstBy(&Data::PlayerBuffID, playerBuffID); }
    // A new list with, for each record (anything with PlayerBuffID) in order, the first row of its
    // buff; a record whose buff has no row throws MasterLookupError.
    template <class Records>
    std::vector<const Data*> FindList(const Records& records) const {
        std::vector<const Data*> rows;
        for (const auto& record : records) {
            rows.push_back(&FirstOrThrow([&](const Data& row) { return row.PlayerBuffID == record.PlayerBuffID; },
                                         "PlayerBuffID " + std::to_string(record.PlayerBuffID)));
        }
        return rows;
    }
};

/*
 * Keeps a boss's attack numbers in one wide row per EnemyID and finds it by a scan in list order.
 * The row is flat: thirteen groups of attack, rate and speed as separate members, not an array.
 * Code that picks a pattern by number therefore has to map the number to the members itself.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// A boss's six normal attack patterns and the extra actions of some routines.
class ClientBossAttackData : public MasterTable<ClientBossAttackData> {
  public:
    static constexpr std::string_view ClassName = "ClientBossAttackData";

    struct Data {
        int32_t EnemyID = 0;
        // Attack, Rate and Speed with the same number belong together; mixing numbers would
        // combine values of different patterns.
        float Attack1 = 0.0f;
        float Rate1 = 0.0f;
        float Speed1 = 0.0f;
        float Attack2 = 0.0f;
        float Rate2 = 0.0f;
        float Speed2 = 0.0f;
        float Attack3 = 0.0f;
        float Rate3 = 0.0f;
        float Speed3 = 0.0f;
        float Attack4 = 0.0f;
        float Rate4 = 0.0f;
        float Speed4 = 0.0f;
        float Attack5 = 0.0f;
        float Rate5 = 0.0f;
        float Speed5 = 0.0f;
        float Attack6 = 0.0f;
        float Rate6 = 0.0f;
        float Speed6 = 0.0f;
        // The same three values for the extra actions, seven groups of them. Here the number
        // stands before the quantity, Ext1Attack against Attack1, so the two sets do not share one
        // naming scheme.
        float Ext1Attack = 0.0f;
        float Ext1Rate = 0.0f;
        float Ext1Speed = 0.0f;
        float Ext2Attack = 0.0f;
        float Ext2Rate = 0.0f;
        float Ext2Speed = 0.0f;
        float Ext3Attack = 0.0f;
        float Ext3Rate = 0.0f;
        float Ext3Speed = 0.0f;
        float Ext4Attack = 0.0f;
        float Ext4Rate = 0.0f;
        float Ext4Speed = 0.0f;
        float Ext5Attack = 0.0f;
        float Ext5Rate = 0.0f;
        float Ext5Speed = 0.0f;
        float Ext6Attack = 0.0f;
        float Ext6Rate = 0.0f;
        float Ext6Speed = 0.0f;
        float Ext7Attack = 0.0f;
        float Ext7Rate = 0.0f;
        float Ext7Speed = 0.0f;
        // Lists EnemyID and the 39 floats (6 x 3 normal, 7 x 3 extra); keep it in step with the
        // members when a group is added.
        VD_FIELDS(Data, EnemyID, Attack1, Rate1, Speed1, Attack2, Rate2, Speed2, Attack3, Rate3, Speed3, Attack4, Rate4,
                  Speed4, Attack5, Rate5, Speed5, Attack6, Rate6, Speed6, Ext1Attack, Ext1Rate, Ext1Speed, Ext2Attack,
                  Ext2Rate, Ext2Speed, Ext3Attack, Ext3Rate, Ext3Speed, Ext4Attack, Ext4Rate, Ext4Speed, Ext5Attack,
                  Ext5Rate, Ext5Speed, Ext6Attack, Ext6Rate, Ext6Speed, Ext7Attack, Ext7Rate, Ext7Speed)
    };

    std::vector<Data> list;

    // Null when the boss has no row here; with repeated ids the earlier row is returned.
    MasterRef<Data> Find(int enemyID) const { return FirstBy(&Data::EnemyID, enemyID); }
};

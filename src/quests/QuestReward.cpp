/*
 * Works out the texts and drop icons of the reward preview from the master tables, the stored
 * player state and the quest's progress record. The main-stage Fill applies the level gap between
 * stage and party, player bonuses and the house buff, then lists the first-clear reward, the items
 * and at most one weapon. The event-quest Fill shows the table values without those adjustments.
 * Both write into the caller's object step by step and throw Error on missing data, so the values
 * set before a fault remain readable.
 */
#include "quests/QuestReward.h"

#include <fmt/format.h>

#include <cmath>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDropLevelRateData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientPlayerBuffData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/MasterError.h"
#include "data/player/HouseBuffData.h"
#include "data/player/UserManager.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

// Rates are in hundredths of a percent, so 10000 is a certain drop.
constexpr int kFirstClearRate = 10000;
// The event category whose fixed reward comes with every clear.
constexpr std::string_view kEveryTime = "Aw";
constexpr float kTotal = 10000.0f;
constexpr int kGachaTicket = 14;
constexpr int kBreakThroughTicket = 1;

// Matched against the buff row's Category. kNone stands for no active buff, and no calculation
// asks for it.
enum BuffKind { kNone = 0, kExp = 1, kWeapon = 2, kCoin = 3, kTicket = 4 };

// These member-pointer tables let the numbered fields be read by index; entry 0 is field 1.
constexpr int32_t MainQuestData::*kDrops[] = {
    &MainQuestData::Drop1, &MainQuestData::Drop2, &MainQuestData::Drop3, &MainQuestData::Drop4, &MainQuestData::Drop5,
    &MainQuestData::Drop6, &MainQuestData::Drop7, &MainQuestData::Drop8, &MainQuestData::Drop9, &MainQuestData::Drop10};
constexpr bool MainQuestData::*kGot[] = {
    &MainQuestData::IsWeapon1,  &MainQuestData::IsWeapon2,  &MainQuestData::IsWeapon3,  &MainQuestData::IsWeapon4,
    &MainQuestData::IsWeapon5,  &MainQuestData::IsWeapon6,  &MainQuestData::IsWeapon7,  &MainQuestData::IsWeapon8,
    &MainQuestData::IsWeapon9,  &MainQuestData::IsWeapon10, &MainQuestData::IsWeapon11, &MainQuestData::IsWeapon12,
    &MainQuestData::IsWeapon13, &MainQuestData::IsWeapon14, &MainQuestData::IsWeapon15};
constexpr int32_t ClientStageDropWeaponData::Data::*kWeapons[] = {
    &ClientStageDropWeaponData::Data::Weapon1,  &ClientStageDropWeaponData::Data::Weapon2,
    &ClientStageDropWeaponData::Data::Weapon3,  &ClientStageDropWeaponData::Data::Weapon4,
    &ClientStageDropWeaponData::Data::Weapon5,  &ClientStageDropWeaponData::Data::Weapon6,
    &ClientStageDropWeaponData::Data::Weapon7,  &ClientStageDropWeaponData::Data::Weapon8,
    &ClientStageDropWeaponData::Data::Weapon9,  &ClientStageDropWeaponData::Data::Weapon10,
    &ClientStageDropWeaponData::Data::Weapon11, &ClientStageDropWeaponData::Data::Weapon12,
    &ClientStageDropWeaponData::Data::Weapon13, &ClientStageDropWeaponData::Data::Weapon14,
    &ClientStageDropWeaponData::Data::Weapon15};

// A drop number outside 1 to 10 has no counter field and counts as nothing obtained.
int Counter(const MainQuestData& q, int no) {
    return no >= 1 && no <= 10 ? q.*kDrops[no - 1] : 0;
}

float Percent(int rate) {
    return static_cast<float>(rate) / 100.0f;
}

// Keeps the rate unrounded until the sum over the list is known and the final scaling can be done.
struct Listed {
    const ClientStageDropItemData::Data* row;
    float x;
    int count;
    int remain;
};

}  // namespace

// Gives no partial result when Fill throws; a caller that wants one has to use Fill on its own
// object.
QuestReward QuestReward::Main(const ClientMainQuestData::Data& quest, const MainQuestData* progress) {
    QuestReward out;
    Fill(out, quest, progress);
    return out;
}

void QuestReward::Fill(QuestReward& out, const ClientMainQuestData::Data& quest, const MainQuestData* progress) {
    out = QuestReward();
    float buff = 1.0f;
    int kind = kNone;
    // The buff counts only while it has uses left and its row is found; otherwise the factor stays
    // 1.
    if (const auto& house = UserManager::HouseBuff; house && house->RemainCount > 0) {
        if (auto table = ClientPlayerBuffData::Instance(); table) {
            if (auto row = table->Find(house->BuffID)) {
                buff = row->Value1;
                kind = row->Category;
            }
        }
    }
    // With a coin buff of 1.5, by(kCoin) is 1.5 and by(kExp) is 1.
    const auto by = [&](int k) { return kind == k ? buff : 1.0f; };

    const int maxLevel = UserManager::CurrentPartyMaxLevel();
    out.RecommendationLevel = plat::format::Format("{0}", quest.Level);
    out.AllyLevel = plat::format::Format("{0}", maxLevel);
    ClientDropLevelRateData::Data gap;
    try {
        gap = ClientDropLevelRateData::Instance()->Find(quest.Level, maxLevel);
    } catch (const MasterLookupError&) {
        // Turned into Error because that is the type the popup holds back to show what was filled
        // so far.
        throw Error(fmt::format("no level-gap row for stage level {} and party level {}", quest.Level, maxLevel));
    }
    out.Bonus = plat::format::Format("ボーナス {0}%", gap.ExpRate);
    // A negative number brings its own sign: -10 gives "-10%", while 20 gives "+20%" and 0 gives
    // "+0%".
    out.DropBonus = plat::format::Format(gap.ItemRate < 0 ? "{0}%" : "+{0}%", gap.ItemRate);

    const float exp = static_cast<float>(quest.Exp);
    // Exp 101 with ExpRate 50 and a player bonus of 10 is 50.5 + 101 + 10 = 161.5, rounded down to
    // 161. The house buff is applied after the rounding, so a buff of 1.5 shows 241.5.
    const float e =
        std::floor(Percent(gap.ExpRate) * exp + exp + std::trunc(UserManager::BattleExpRate() / 100.0f * exp));
    out.ClearExp = plat::format::G(by(kExp) * e);
    const float money = static_cast<float>(quest.Money);
    const float m = std::floor(Percent(gap.MoneyRate) * money + money);
    out.ClearMoney = plat::format::G(by(kCoin) * m);

    // Checked this late so that the texts above are filled even without a progress record.
    if (!progress) throw Error(fmt::format("no progress record of stage {}", quest.StageID));
    const MainQuestData& q = *progress;
    if (!q.IsClear && quest.ItemID > 0) out.Icons.push_back({quest.ItemID, kFirstClearRate, 0, 0, true});

    const auto drops = ClientStageDropItemData::Instance()->FindList(quest.StageID);
    // Without drop rows the weapon part is skipped too, as it takes its rate from them.
    if (!drops) return;
    std::vector<Listed> listed;
    for (const auto* row : *drops) {
        // Weapon rows are handled further down. An item whose counter has reached its limit is
        // left out; with limit 5 and counter 3 it is listed with 2 remaining.
        if (row->IsWeapon || Counter(q, row->No) == row->DropLimit) continue;
        const auto item = ClientItemData::Instance()->Find(row->ItemID);
        if (!item)
            throw Error(fmt::format("drop item {} of stage {} is not in the item table", row->ItemID, quest.StageID));
        const float r = static_cast<float>(row->Rate);
        // Rate 1000 with ItemRate 25 gives 1250. A gacha ticket with a player bonus of 50 and no
        // buff adds 500, making 1750. The ticket buff multiplies only that added part, not the
        // whole rate.
        float x = Percent(gap.ItemRate) * r + r;
        if (item->Category == kGachaTicket)
            x = x + by(kTicket) * std::trunc(UserManager::GachaTicketDropRate() / 100.0f * r);
        else if (item->Category == kBreakThroughTicket)
            x = x + std::trunc(UserManager::BreakThrowTicketDropRate() / 100.0f * r);
        listed.push_back({row, x, row->DropLimit, row->DropLimit - Counter(q, row->No)});
    }
    const auto weapons = ClientStageDropWeaponData::Instance()->Find(quest.StageID);
    if (weapons && q.WeaponLimit > 0) {
        for (int n = 0; n < 15; ++n) {
            const int weaponID = (*weapons).*kWeapons[n];
            // Empty entries and weapons already obtained are passed over; the first one left
            // decides the result, and both ways on from here end the loop.
            if (weaponID < 1 || q.*kGot[n]) continue;
            const ClientStageDropItemData::Data* row = nullptr;
            for (const auto* candidate : *drops)
                if (candidate->ItemID == weaponID) {
                    row = candidate;
                    break;
                }
            // A group's weapon row names weapons that another stage of the group drops: nothing to list.
            if (!row) {
                plat::log::Warning(
                    fmt::format("weapon {} of stage {} has no drop row; no weapon is listed", weaponID, quest.StageID));
                break;
            }
            const float r = static_cast<float>(row->Rate);
            // Here the buff multiplies the whole rate, unlike the ticket buff above.
            const float x = by(kWeapon) *
                            (Percent(gap.WeaponRate) * r + r + std::trunc(UserManager::WeaponDropRate() / 100.0f * r));
            listed.push_back({row, x, quest.WeaponLimit, q.WeaponLimit});
            break;
        }
    }
    long long sum = 0;
    for (const auto& l : listed) sum += static_cast<long long>(std::floor(l.x));
    // Rates are scaled down only when their sum passes 10000: 12000 and 8000 add up to 20000, so
    // the scale is 0.5 and they become 6000 and 4000. The first-clear reward is already in Icons
    // and takes no part in this.
    const float scale = sum > 10000 ? kTotal / static_cast<float>(sum) : 1.0f;
    for (const auto& l : listed)
        out.Icons.push_back({l.row->ItemID, static_cast<int>(std::floor(scale * l.x)), l.count, l.remain, false});
}

QuestReward QuestReward::Daily(const ClientDailyQuestData::Data& quest, const DailyQuestData* progress) {
    QuestReward out;
    Fill(out, quest, progress);
    return out;
}

void QuestReward::Fill(QuestReward& out, const ClientDailyQuestData::Data& quest, const DailyQuestData* progress) {
    out = QuestReward();
    out.RecommendationLevel = plat::format::Format("{0}", quest.Level);
    out.AllyLevel = plat::format::Format("{0}", UserManager::CurrentPartyMaxLevel());
    // Event quests use no level-gap row, so the bonus texts are fixed.
    out.Bonus = "ボーナス 0%";
    out.DropBonus = "+0%";
    out.ClearExp = plat::format::Format("{0}", quest.Exp);
    out.ClearMoney = plat::format::Format("{0}", quest.Money);
    if (!progress) throw Error(fmt::format("no progress record of event quest {}", quest.QuestID));
    const auto category = ClientDailyCategoryData::Instance()->Find(quest.CategoryID);
    if (!category) throw Error(fmt::format("event quest {} names no category row {}", quest.QuestID, quest.CategoryID));
    // The -1 counts make an ordinary item's icon show no number. The first-clear flag stays false,
    // so the icon does not show the first-clear mark here.
    if ((!progress->IsClear || category->Category == kEveryTime) && quest.ItemID > 0)
        out.Icons.push_back({quest.ItemID, kFirstClearRate, -1, -1, false});
    // The quest id takes the place of the stage id as the key. Weapon rows are left out, and rates
    // go through as the table has them, without scaling.
    if (const auto drops = ClientStageDropItemData::Instance()->FindList(quest.QuestID))
        for (const auto* row : *drops)
            if (!row->IsWeapon) out.Icons.push_back({row->ItemID, row->Rate, -1, -1, false});
}

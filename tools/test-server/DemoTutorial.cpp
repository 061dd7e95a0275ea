/*
 * Runs the tutorial draw as a small state machine over State: draws may repeat, each replacing
 * Drawn, until a commit copies Drawn into Committed and closes both steps. Apply then adds the
 * committed unit to a login snapshot under the serial number the commit answer gave.
 */
#include "DemoTutorial.h"

#include <algorithm>
#include <memory>
#include <random>

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"
#include "net/GachaRecords.h"
#include "net/Result.h"

namespace DemoTutorial {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);

ProtocolRes Reply(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    ProtocolRes res;
    res.Result = result;
    res.Res = std::move(record);
    return res;
}

// The tutorial gacha's row of the sample table: its SRs of the three plain elements.
std::vector<std::int32_t> Pool() {
    // Stays empty when the unit table is not loaded or no row matches, and the draw then answers
    // an error.
    std::vector<std::int32_t> ids;
    if (const auto units = ClientUnitData::Instance())
        for (const auto& row : units->list)
            if (row.Rarerity == 5 && row.Element >= 1 && row.Element <= 3) ids.push_back(row.UnitID);
    return ids;
}

// One fixed number is enough, as an account commits once. User 7 gets 7050, between NewPlayer's
// units 7001 to 7003 and its weapon 7101.
std::int64_t CommittedSN(std::int64_t userSN) {
    return userSN * 1000 + 50;
}

}  // namespace

std::optional<ProtocolRes> Answer(const ProtocolReq& env, State& state, std::int64_t userSN, bool& changed) {
    const auto& req = env.Req;
    if (ProtocolCast<TutorialGachaPlayReq>(req)) {
        const auto pool = Pool();
        if (pool.empty() || state.Committed != 0) return Reply(kError);
        // User 7 with two draws behind it seeds with 7 * 31 + 2 = 219, and the next draw with 220.
        std::mt19937 random(static_cast<std::uint32_t>(userSN * 31 + state.Draws));
        // Both bounds are inclusive, hence size - 1, which would wrap round on an empty pool.
        state.Drawn = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        ++state.Draws;
        changed = true;
        auto res = std::make_shared<TutorialGachaPlayRes>();
        res->UnitID = state.Drawn;
        return Reply(0, res);
    }
    if (ProtocolCast<TutorialGachaCommitReq>(req)) {
        if (state.Drawn == 0 || state.Committed != 0) return Reply(kError);
        state.Committed = state.Drawn;
        changed = true;
        auto res = std::make_shared<TutorialGachaCommitRes>();
        res->unit = std::make_shared<UnitData>(UnitData{CommittedSN(userSN), state.Committed, 1, 0, 0, 0, 0});
        return Reply(0, res);
    }
    if (ProtocolCast<TutorialGachaUnitIDGetReq>(req)) {
        auto res = std::make_shared<TutorialGachaUnitIDGetRes>();
        res->UnitID = state.Committed;
        return Reply(0, res);
    }
    return std::nullopt;
}

// Appends without looking for an existing entry, so call it once per snapshot.
void Apply(StartRes& snapshot, const State& state, std::int64_t userSN) {
    if (state.Committed != 0)
        snapshot.Units.push_back(
            std::make_shared<UnitData>(UnitData{CommittedSN(userSN), state.Committed, 1, 0, 0, 0, 0}));
}

}  // namespace DemoTutorial

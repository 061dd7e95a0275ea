#include "net/Sortie.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/player/UserManager.h"
#include "platform/format/Format.h"
#include "platform/format/NumberParse.h"
#include "platform/log/Log.h"

bool Sortie::Begin(std::int32_t stageID, const SortieStartFields& res) {
    if (!res.Enemies) {
        plat::log::Error("A quest start answer came without its enemy list: no sortie is stored");
        return false;
    }
    UserManager::MissionUnitData = res.Units;
    UserManager::MissionEnemyData = *res.Enemies;
    UserManager::SallyStageID = stageID;
    UserManager::SallyStageSN = res.StageSN;
    return true;
}

std::int32_t Sortie::ClearTime(float countdown) {
    const double whole = std::floor(static_cast<double>(countdown));
    if (std::isnan(whole)) return 0;
    return static_cast<std::int32_t>(std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

float Sortie::HpRate(float unit1, float unit2, float unit3) {
    // Formatted with two fixed decimals and read back: the rounding is the decimal text's (0.285f lies just
    // below a half but rounds up), never the locale's.
    return plat::format::ParseFloat(plat::format::Fixed((unit1 + unit2 + unit3) / 3.0f, 2));
}

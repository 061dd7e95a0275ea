#include "net/Sortie.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "data/player/UserManager.h"
#include "platform/log/Log.h"

namespace {

// Rounds the decimal digits themselves, so the result does not hang on the locale or on the binary value
// lying just below a half (0.285f is 0.28499999...).
float HundredthsOf(float value) {
    if (!std::isfinite(value)) return value;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string digits(text, written.ptr);
    const bool negative = digits.front() == '-';
    if (negative) digits.erase(0, 1);
    std::size_t dot = digits.find('.');
    if (dot == std::string::npos) {
        dot = digits.size();
        digits += '.';
    }
    digits.append(3, '0');
    const bool roundUp = digits[dot + 3] >= '5';
    digits.resize(dot + 3);
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            char& digit = digits[--i];
            if (digit == '.') continue;
            if (digit != '9') {
                ++digit;
                break;
            }
            digit = '0';
            if (i == 0) digits.insert(0, 1, '1');
        }
    }
    if (negative) digits.insert(0, 1, '-');
    float rounded = 0.0f;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return rounded;
}

}  // namespace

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
    return HundredthsOf((unit1 + unit2 + unit3) / 3.0f);
}

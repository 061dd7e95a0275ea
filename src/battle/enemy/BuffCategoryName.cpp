#include "battle/enemy/BuffCategoryName.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>

namespace {

struct Label {
    int32_t category;
    const char* before;
    const char* after;
};

constexpr std::array<Label, 8> kLabels{{
    {1, "攻撃力 : ", "% UP"},
    {11, "ダメージカット : ", "% UP"},
    {12, "ダメージカット : ", "% UP"},
    {13, "攻撃速度 : ", "% UP"},
    {19, "勝利ダメージ : ", "% Up"},
    {1001, "攻撃力 : ", "% Down"},
    {1003, "命中率", "% Down"},
    {1007, "被ダメージ : ", "% Up"},
}};

}  // namespace

std::string BuffCategoryName(const BuffData& buff) {
    // The stress label has nothing after the percent sign.
    if (buff.Category == 1006) return fmt::format("ストレス{}%", buff.Value);
    for (const auto& label : kLabels)
        if (label.category == buff.Category) return fmt::format("{}{}{}", label.before, buff.Value, label.after);
    return {};
}

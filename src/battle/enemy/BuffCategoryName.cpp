/*
 * Turns a buff into its label by scanning a small table for the category and putting the formatted
 * value between the two texts of the entry.
 */
#include "battle/enemy/BuffCategoryName.h"

#include <array>
#include <cstdint>

#include "platform/format/Format.h"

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
    if (buff.Category == 1006) return "ストレス" + plat::format::G(buff.Value) + "%";
    // Category 11 with value 15 gives "ダメージカット : 15% UP"; a category found nowhere in the table
    // falls through to the empty string.
    for (const auto& label : kLabels)
        if (label.category == buff.Category) return label.before + plat::format::G(buff.Value) + label.after;
    return {};
}

/*
 * Builds the figures shown for one held unit from master rows, in two stages that the three public
 * builders share. Grown turns the base row into figures for the unit's level, then each builder
 * applies the awakening bonus and picks which figure the specialization rate improves: attack,
 * interval, hp or healing, by type. The builders differ in where the type and rates come from and
 * in whether rates are totals or per step. Speed then formats the interval by the flag the builder
 * set.
 */
#include "party/UnitStatus.h"

#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "platform/base/Mathf.h"
#include "platform/format/Format.h"

namespace {

constexpr int kAttackType = 1;
constexpr int kSpeedType = 2;
constexpr int kHpType = 3;
constexpr int kHealType = 4;

// Rounds down after each stage, so fractions never carry over: 101 at rate 1.5 gives 151, and 151
// at 1.5 gives 226, where 101 at 2.25 in one go would give 227. Merging the growth and awakening
// stages would change displayed values.
int Scaled(float rate, int value) {
    return plat::Mathf::FloorToInt(rate * static_cast<float>(value));
}

// Base row, then growth by level in single precision.
UnitFigures Grown(const UnitData& unit, const ClientUnitData::Data& row) {
    const auto base = ClientUnitBaseStatusData::Instance()->Find(row.BaseStatusID);
    const auto growth = ClientUnitLevelStatusData::Instance()->Find(row.LevelStatusID);
    // Filled by position, with hp before attack; reordering the struct's fields would swap figures
    // without a compile error.
    UnitFigures f{base->Hp, base->Attack, base->Speed, base->Recover, 0, false};
    // Level 1 is the base row itself, so growth compounds over Level - 1 steps: at level 3 and
    // rate 0.5, 100 attack becomes 100 * 1.5^2 = 225. Speed and recover do not grow with level.
    if (unit.Level > 1) {
        const float steps = static_cast<float>(unit.Level - 1);
        f.attack = Scaled(plat::Mathf::Pow(1.0f + growth->AttackRate, steps), f.attack);
        f.hp = Scaled(plat::Mathf::Pow(1.0f + growth->HpRate, steps), f.hp);
    }
    return f;
}

}  // namespace

UnitFigures UnitStatus::Party(const UnitData& unit, const ClientUnitData::Data& row) {
    UnitFigures f = Grown(unit, row);
    const auto bt = ClientUnitBreakThroughStatusData_1::Instance()->Find(unit);
    // Read before the awakening check because the interval format below depends on the type even
    // for a unit with no awakening.
    const int type = bt->Type;
    if (unit.Awakening >= 1) {
        switch (type) {
            case kAttackType:
                // The rates are fractions added to 1, and the specialization joins the ordinary
                // bonus rather than multiplying it: 0.25 and 0.25 make 1.5, so 200 attack becomes
                // 300.
                f.attack = Scaled(bt->AttackRate + bt->SpecializationRate + 1, f.attack);
                f.hp = Scaled(bt->HpRate + 1, f.hp);
                break;
            case kSpeedType:
                f.attack = Scaled(bt->AttackRate + 1, f.attack);
                f.hp = Scaled(bt->HpRate + 1, f.hp);
                // The figure is an interval, so a bonus divides it: 2 seconds at a rate of 0.25
                // becomes 1.6.
                f.speed = f.speed / (bt->SpecializationRate + 1);
                break;
            case kHpType:
                f.attack = Scaled(bt->AttackRate + 1, f.attack);
                f.hp = Scaled(bt->HpRate + bt->SpecializationRate + 1, f.hp);
                break;
            case kHealType:
                f.attack = Scaled(bt->AttackRate + 1, f.attack);
                f.hp = Scaled(bt->HpRate + 1, f.hp);
                f.recover = f.recover * (bt->SpecializationRate + 1);
                break;
            default:
                break;
        }
    }
    // Must follow the switch, since the heal type changes recover there: 0.5 with a rate of 0.5
    // becomes 0.75 and shows as 75.
    f.recoverRate = plat::Mathf::FloorToInt(f.recover * 100);
    f.twoDecimals = type == kSpeedType;
    return f;
}

UnitFigures UnitStatus::Catalog(const UnitData& unit, const ClientUnitData::Data& row) {
    UnitFigures f = Grown(unit, row);
    f.recoverRate = plat::Mathf::FloorToInt(f.recover * 100);
    // Leaves before both break-through lookups, with the two-decimal flag still false even for the
    // speed type.
    if (unit.Awakening < 1) return f;
    const int type = ClientUnitBreakThroughStatusData::Instance()->Find(row.BTStatusID)->Type;
    const auto r = ClientUnitBreakThroughStatusData_1::Instance()->Find(unit);
    switch (type) {
        case kAttackType:
            f.attack = Scaled(r->AttackRate + r->SpecializationRate + 1, f.attack);
            f.hp = Scaled(r->HpRate + 1, f.hp);
            break;
        case kSpeedType:
            f.attack = Scaled(r->AttackRate + 1, f.attack);
            f.hp = Scaled(r->HpRate + 1, f.hp);
            f.speed = f.speed / (r->SpecializationRate + 1);
            f.twoDecimals = true;
            break;
        case kHpType:
            f.attack = Scaled(r->AttackRate + 1, f.attack);
            f.hp = Scaled(r->HpRate + r->SpecializationRate + 1, f.hp);
            break;
        case kHealType:
            f.attack = Scaled(r->AttackRate + 1, f.attack);
            f.hp = Scaled(r->HpRate + 1, f.hp);
            // Recomputes the percentage from the base factor; recover itself stays unboosted here,
            // unlike in Party.
            f.recoverRate = plat::Mathf::FloorToInt(f.recover * (r->SpecializationRate + 1) * 100);
            break;
        default:
            break;
    }
    return f;
}

UnitFigures UnitStatus::Detail(const UnitData& unit, const ClientUnitData::Data& row) {
    UnitFigures f = Grown(unit, row);
    const auto bt = ClientUnitBreakThroughStatusData::Instance()->Find(row.BTStatusID);
    // With no awakening every bonus term becomes 0 and every factor 1, so the switch needs no
    // separate check. At 3 steps, rates of 0.25 and 0.25 give 0.5 * 3 + 1 = 2.5.
    const float a = static_cast<float>(unit.Awakening);
    switch (bt->Type) {
        case kAttackType:
            f.attack = Scaled((bt->AttackRate + bt->SpecializationRate) * a + 1, f.attack);
            f.hp = Scaled(bt->HpRate * a + 1, f.hp);
            f.recoverRate = plat::Mathf::FloorToInt(f.recover * 100);
            break;
        case kSpeedType:
            f.attack = Scaled(bt->AttackRate * a + 1, f.attack);
            f.hp = Scaled(bt->HpRate * a + 1, f.hp);
            f.speed = f.speed / (bt->SpecializationRate * a + 1);
            f.recoverRate = plat::Mathf::FloorToInt(f.recover * 100);
            break;
        case kHpType:
            f.attack = Scaled(bt->AttackRate * a + 1, f.attack);
            f.hp = Scaled((bt->HpRate + bt->SpecializationRate) * a + 1, f.hp);
            f.recoverRate = plat::Mathf::FloorToInt(f.recover * 100);
            break;
        case kHealType:
            f.attack = Scaled(bt->AttackRate * a + 1, f.attack);
            f.hp = Scaled(bt->HpRate * a + 1, f.hp);
            f.recoverRate = plat::Mathf::FloorToInt(f.recover * (bt->SpecializationRate * a + 1) * 100);
            break;
        default:
            // A type outside the four shows a rate of 0 here, while Party and Catalog keep the
            // plain percentage.
            f.recoverRate = 0;
            break;
    }
    f.twoDecimals = bt->Type == kSpeedType;
    return f;
}

std::string UnitStatus::Speed(const UnitFigures& figures) {
    return figures.twoDecimals ? plat::format::Number(figures.speed, 2) : plat::format::G(figures.speed);
}

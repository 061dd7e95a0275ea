/*
 * Fills a popup's texts and pictures from a unit's master row and its linked status and skill
 * rows, then opens it. The base popup is initialised first and opening comes last, so the popup
 * opens with its contents already set.
 */
#include "gacha/GachaUnitDetailPopup.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ConstData.h"
#include "party/PartyWidgets.h"
#include "party/UnitStatus.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

plat::Task<> GachaUnitDetailPopup::Init(const ClientUnitData::Data& unit) {
    const plat::Ref<GachaUnitDetailPopup> self(this);
    // A copy is taken before the first wait, so later reads do not depend on the caller's
    // reference staying valid.
    const auto u = unit;
    auto base = PopupBase::Init(plat::Ref<PopupBase>());
    co_await base;
    using party::SetText;
    SetText(NameText, u.Name);
    SetText(LevelText, "1");
    SetText(AwakeText, "0");
    const auto statuses = ClientUnitBaseStatusData::Instance();
    if (const auto status = statuses ? statuses->Find(u.BaseStatusID) : nullptr) {
        SetText(HpText, std::to_string(status->Hp));
        // Recover is a fraction, shown as a whole percentage rounded down: 0.257 becomes 25.7,
        // then 25.
        SetText(RecoverText, fmt::format("{0}%/5秒", static_cast<int>(std::floor(status->Recover * 100))));
        SetText(AttackText, std::to_string(status->Attack));
        SetText(SpeedText, plat::format::G(status->Speed));
    } else {
        plat::log::Error(fmt::format("GachaUnitDetailPopup: no base status {} for unit {}", u.BaseStatusID, u.UnitID));
    }
    const auto skills = ClientUnitSkillData::Instance();
    // A missing skill row leaves the three skill texts as they were, without a log entry.
    if (const auto skill = skills ? skills->Find(u.SkillID) : nullptr) {
        SetText(SkillNameText, skill->Name);
        SetText(SkillDescText, skill->Desc);
        SetText(SkillCostText, fmt::format("{}", skill->Cost));
    }
    co_await party::SetSprite(UnitImage, "UnitStandingAtlas", u.Standing);
    co_await party::SetSprite(ElementImage, ConstData::CommonIconAtlas, ConstData::AttributeIcon(u.Element));
    co_await party::SetSprite(RarerityImage, ConstData::CommonIconAtlas, ConstData::RarerityIcon(u.Rarerity));
    co_await party::SetSprite(TypeImage, ConstData::TypeIconAtlas, ConstData::BattleTypeIcon(u.BattleType));
    // The popup can be destroyed while the sprites load; it is then not opened.
    if (!self) co_return;
    auto open = OpenPopup();
    co_await open;
}

void GachaUnitDetailPopup::Close() {
    ClosePopup(true).Forget();
}

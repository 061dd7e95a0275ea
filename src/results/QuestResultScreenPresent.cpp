/*
 * Plays the first stretch of the quest result: the party's slots, the rare experience banner, the
 * level bars, the coins and the first-clear box. Present sorts the answer's units into three
 * slots, pairs each with its state before the battle and hands both sets to PresentExpBars, then
 * runs PresentCoins. It also leaves behind what the later box steps need, namely the saved box
 * positions and the open-box sprite. Animations are built as sequences linked to the screen's
 * object, and the screen reference is tested before work goes on after a wait.
 */
#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "results/QuestResultScreen.h"
#include "results/ResultSteps.h"

namespace {

constexpr int SE_RARE_MARK = 97;
constexpr int SE_EXP_BARS = 81;
constexpr int SE_COIN_BOX = 70;
constexpr int SE_COIN_COUNT = 98;

plat::Task<> Show(plat::Ref<plat::Image> image, std::string atlas, std::string sprite) {
    return AtlasManager::SetSprite(std::move(image), std::move(atlas), std::move(sprite));
}

// A hidden box returns before its position is kept, so the stored position changes only for a box
// that is shown.
void Place(const plat::Ref<plat::GameObject>& box, const DailyResultRules::Box& at, plat::Vector3* kept = nullptr) {
    if (!box) return;
    box->SetActive(at.shown);
    if (!at.shown) return;
    box->GetTransform()->SetLocalPosition({at.x, DailyResultRules::kBoxY, 0.0f});
    if (kept) *kept = {at.x, DailyResultRules::kBoxY, 0.0f};
}

// A banner part that grows in: shown as it starts.
plat::Tween Grow(const plat::Ref<plat::GameObject>& part, float seconds, std::function<void()> onStart = {}) {
    // The part is dereferenced at once, so callers check it for null first. Activation waits for
    // the tween's start, which keeps a part queued later in a sequence hidden until its turn.
    auto tween = plat::Tweens::Scale(part->GetTransform(), 0.8f, seconds);
    tween.OnStart([part, onStart] {
        if (part) part->SetActive(true);
        if (onStart) onStart();
    });
    return tween;
}

std::string Rate(float rate) {
    return plat::format::G(rate);
}

}  // namespace

plat::Task<> QuestResultScreen::Present(const Plan& plan) {
    const plat::Ref<plat::Component> self(&Screen());
    const auto& res = *answer_;
    // Slots by element: 1, 2, anything else in 3.
    std::array<std::shared_ptr<UnitData>, 3> before, after;
    std::array<MasterRef<ClientUnitData::Data>, 3> rows;
    // Later units overwrite earlier ones in the same slot. With elements 1, 1 and 2, slot 1 shows
    // the second unit, slot 2 the third, and slot 3 stays empty and is passed over by the loops
    // below.
    for (const auto& unit : res.Units) {
        if (!unit) continue;
        auto row = ClientUnitData::Instance()->Find(unit->UnitID);
        if (!row) throw std::runtime_error(fmt::format("unit {} has no unit row", unit->UnitID));
        const int slot = row->Element == 1 ? 0 : row->Element == 2 ? 1 : 2;
        if (rows[slot])
            plat::log::Warning(fmt::format("Two units of element {}; slot {} shows the last", row->Element, slot + 1));
        rows[slot] = row;
        after[slot] = unit;
        before[slot] = nullptr;
        // The held unit is copied, not shared, so storing the new values into the party cannot
        // move the starting point of the bars.
        for (const auto& h : UserManager::Units)
            if (h && h->UnitSN == unit->UnitSN) before[slot] = std::make_shared<UnitData>(*h);
        // A unit the player does not hold starts from its own final state; its level difference is
        // then 0 and its bar has nowhere to move.
        if (!before[slot]) before[slot] = unit;
    }
    for (int i = 0; i < 3; ++i) {
        if (!rows[i]) continue;  // two units of one element leave a slot empty
        auto& slot = Slots[i];
        co_await Show(slot.Frame, "CommonIconAtlas", std::string(ConstData::UnitRarerityFrame(rows[i]->Rarerity)));
        co_await Show(slot.Image, "UnitIconAtlas", rows[i]->Thumbnail);
        co_await Show(slot.AttributeFrame, "CommonIconAtlas",
                      std::string(ConstData::AttributeRarerityFrame(rows[i]->Rarerity)));
        co_await Show(slot.Attribute, "CommonIconAtlas",
                      std::string(ConstData::AttributeRarerityIcon(rows[i]->Element)));
        if (!self) co_return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!rows[i]) continue;
        auto& slot = Slots[i];
        // Without an experience row the slider keeps its range, while the level and experience
        // texts are still set.
        if (const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level))
            ResultSteps::SetRange(slot.Slider, static_cast<float>(e->Exp), static_cast<float>(e->NextExp),
                                  static_cast<float>(before[i]->Exp));
        if (slot.Level) slot.Level->SetText(std::to_string(before[i]->Level));
        if (slot.Exp) slot.Exp->SetText(std::to_string(res.StageExp));
    }
    UpIcon1 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up01");
    UpIcon2 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up02");
    UpIcon3 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up03");

    const auto boxes = Boxes(plan);
    // The kept position later serves as the jump's target, so the box hops and lands where it
    // stood. The rare box needs none, as its inner box jumps to a fixed local point.
    Place(FirstDropBox, boxes.First, &FirstDropPos);
    Place(DropBox, boxes.Drop, &DropPos);
    Place(RareDropBox, boxes.Rare);
    plat::log::Info(fmt::format("IsRareExpUp : {}", ResultSteps::Word(res.IsRareExpUp)));

    // Both parts are required because Grow dereferences them; the text alone is optional.
    if (res.IsRareExpUp && RareExpMark && RareExpFrame) {
        if (RareExpText) RareExpText->SetText(fmt::format("獲得経験値 {} 倍", Rate(res.RareExpUpRate)));
        auto banner = plat::Tweens::NewSequence();
        // The callback uses the screen itself, so it tests the reference first. The arrow
        // animation is started without being awaited and does not lengthen the banner.
        banner.OnStart([this, self] {
            if (!self) return;
            for (const auto& icon : {Unit1UpIcon, Unit2UpIcon, Unit3UpIcon}) ResultSteps::SetActive(icon, true);
            ExpGuageAnim().Forget();
        });
        banner.Append(Grow(RareExpMark, 0.5f, [] { ResultSteps::PlaySE(SE_RARE_MARK); }));
        auto frame = Grow(RareExpFrame, 0.35f);
        frame.OnComplete([text = RareExpText] { ResultSteps::SetActive(text, true); });
        banner.Append(frame);
        // With 100 stage experience and 50 added, the text counts from 100 to 150. The other two
        // slots are joined to this count, so the banner takes 0.5 + 0.35 + 1 = 1.85 s.
        banner.Append(ResultSteps::CountText(Slots[0].Exp, res.StageExp, res.StageExp + res.AddRareExp, 1.0f));
        for (int i = 1; i < 3; ++i)
            banner.Join(ResultSteps::CountText(Slots[i].Exp, res.StageExp, res.StageExp + res.AddRareExp, 1.0f));
        banner.SetLink(Screen().GetGameObject());
        co_await banner;
        if (!self) co_return;
    }

    co_await PresentExpBars(before, after);
    if (!self) co_return;
    co_await PresentCoins();
    if (!self) co_return;

    // Loaded whether or not the first-clear box opens, because the drop box and the rare box use
    // the same sprite afterwards.
    openBox_ = plat::assets::Resources::Load<plat::Sprite>(kOpenBox);
    if (!openBox_) plat::log::Warning(fmt::format("The open box \"{}\" is missing; the boxes stay closed", kOpenBox));

    if (OpensFirstClearBox(plan)) {
        const auto& stage = ClientMainQuestData::Instance()->Find(plan.stageID);
        const auto item = ClientItemData::Instance()->Find(stage.ItemID);
        if (LogsFirstDrop()) {
            plat::log::Info(fmt::format("FirstDrop : {}", stage.ItemID));
            plat::log::Info(fmt::format("FirstDrop : {}", item ? item->Thumbnail : std::string()));
        }
        // A stage without a first-clear item has nothing to open.
        if (!item && stage.ItemID >= 1)
            plat::log::Warning(
                fmt::format("The first-clear item {} has no item row; its box stays closed", stage.ItemID));
        // Child 0 is the closed picture and child 1 the item; a template that orders them
        // otherwise would shrink the wrong one.
        if (item && FirstDropBox)
            co_await OpenBox(FirstDropBox->GetTransform(), FirstDropPos, ResultSteps::ImageOf(FirstDropBox, 0),
                             ResultSteps::ImageOf(FirstDropBox, 1), item->Thumbnail);
    }
}

// From level 4 to level 6 there are two crossings and three segments: level 4's bar runs to its
// end and the text turns 5, level 5's bar does the same and the text turns 6, then level 6's bar
// runs to the final experience. That slot takes 0.9 s.
plat::Task<> QuestResultScreen::PresentExpBars(const std::array<std::shared_ptr<UnitData>, 3>& before,
                                               const std::array<std::shared_ptr<UnitData>, 3>& after) {
    // One 0.3 s segment per level crossed and one into the new level; the three slots side by side.
    std::vector<plat::Sequence> bars;
    for (int i = 0; i < 3; ++i) {
        if (!after[i] || !before[i]) continue;
        const int loops = after[i]->Level - before[i]->Level;
        // A level lower than before gets no bar at all.
        if (loops < 0) continue;
        auto slider = Slots[i].Slider;
        auto level = Slots[i].Level;
        auto bar = plat::Tweens::NewSequence();
        bool any = false;
        for (int seg = 0; seg <= loops; ++seg) {
            // No level was crossed, so the range Present set still fits and the slider only moves
            // to the new experience.
            if (loops == 0) {
                bar.Append(ResultSteps::SlideTo(slider, static_cast<float>(after[i]->Exp), 0.3f));
                any = true;
                break;
            }
            const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level + seg);
            // An empty or reversed range cannot be drawn. Skipping the segment also skips its
            // level text, but the remaining segments still run.
            if (!e || e->NextExp <= e->Exp) {
                plat::log::Warning(fmt::format("No exp row for level {}; its bar is skipped", before[i]->Level + seg));
                continue;
            }
            const float to = static_cast<float>(seg < loops ? e->NextExp : after[i]->Exp);
            auto step = ResultSteps::SlideTo(slider, to, 0.3f);
            // The segments are built up front for one slider, so each sets its range only as it
            // starts; setting it here directly would leave just the last level's range in force.
            step.OnStart([slider, min = e->Exp, max = e->NextExp] {
                ResultSteps::SetRange(slider, static_cast<float>(min), static_cast<float>(max),
                                      static_cast<float>(min));
            });
            // Only a crossing raises the level text; the last segment stays inside the level
            // already announced.
            if (seg < loops)
                step.OnComplete([level, rises = e->Level + 1] {
                    if (level) level->SetText(std::to_string(rises));
                });
            bar.Append(step);
            any = true;
        }
        // A slot whose segments were all skipped adds nothing, so the list can be empty even when
        // units are present.
        if (any) bars.push_back(bar);
    }
    // The sound is still played when there is nothing to animate.
    if (bars.empty()) {
        ResultSteps::PlaySE(SE_EXP_BARS);
        co_return;
    }
    auto all = plat::Tweens::NewSequence();
    all.OnStart([] { ResultSteps::PlaySE(SE_EXP_BARS); });
    // The first bar is appended and the others joined to it, so they start together and the slot
    // with the most segments sets the length.
    all.Append(bars[0]);
    for (std::size_t i = 1; i < bars.size(); ++i) all.Join(bars[i]);
    all.SetLink(Screen().GetGameObject());
    co_await all;
}

// Counts the coins up from 0 and, on a rare bonus, counts on from that total behind a banner. The
// coin box is looked up by path, and without it the counts run with no punch.
plat::Task<> QuestResultScreen::PresentCoins() {
    const plat::Ref<plat::Component> self(&Screen());
    const auto& res = *answer_;
    const auto box = Screen().GetTransform()->Find("ResultFrame/CoinBox");
    // Makes a fresh tween per call, because the plain count and the bonus count each need their
    // own.
    const auto punch = [box] { return plat::Tweens::PunchScale(box, {0.9f, 0.9f, 0.0f}, 1.0f, 10, 1.0f); };
    ResultSteps::PlaySE(SE_COIN_BOX);
    auto coins = plat::Tweens::NewSequence();
    coins.OnStart([] { ResultSteps::PlaySE(SE_COIN_COUNT); });
    if (box) {
        coins.Append(punch());
        coins.Join(ResultSteps::CountText(CoinText, 0, res.MoneyCount, 1.0f));
    } else {
        coins.Append(ResultSteps::CountText(CoinText, 0, res.MoneyCount, 1.0f));
    }
    coins.SetLink(Screen().GetGameObject());
    co_await coins;
    // The screen reference is tested first; a missing mark or frame skips the bonus count too,
    // leaving the text at the plain amount.
    if (!self || !res.IsRareMoneyUp || !RareMoneyMark || !RareMoneyFrame) co_return;

    if (RareMoneyText) RareMoneyText->SetText(fmt::format("獲得Quellmark {} 倍", Rate(res.RareMoneyUpRate)));
    auto banner = plat::Tweens::NewSequence();
    banner.Append(Grow(RareMoneyMark, 0.5f, [] { ResultSteps::PlaySE(SE_RARE_MARK); }));
    auto frame = Grow(RareMoneyFrame, 0.35f);
    frame.OnComplete([text = RareMoneyText] { ResultSteps::SetActive(text, true); });
    banner.Append(frame);
    // Attached to whichever tween opens the bonus count: the punch if the box exists, otherwise
    // the count itself.
    const auto arrows = [this, self] {
        if (!self) return;
        ResultSteps::SetActive(MoneyUpIcon, true);
        MoneyGuageAnim().Forget();
    };
    // With 300 coins and 150 added this runs from 300 to 450, picking up where the first count
    // ended.
    auto count = ResultSteps::CountText(CoinText, res.MoneyCount, res.MoneyCount + res.AddRareMoney, 1.0f);
    count.OnStart([] { ResultSteps::PlaySE(SE_COIN_COUNT); });
    if (box) {
        auto again = punch();
        again.OnStart(arrows);
        banner.Append(again);
        banner.Join(count);
    } else {
        // With no punch to carry the arrows, this handler starts both the arrows and the sound.
        count.OnStart([arrows] {
            arrows();
            ResultSteps::PlaySE(SE_COIN_COUNT);
        });
        banner.Append(count);
    }
    banner.SetLink(Screen().GetGameObject());
    co_await banner;
}

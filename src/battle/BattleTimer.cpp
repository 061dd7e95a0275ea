/*
 * Carries out one step of the battle countdown. TimerCount charges the skill gauge, shows the time
 * left, takes 0.1 off it, waits for the alerts belonging to the text just shown, and then ends the
 * battle once the time is used up. The alerts are chosen by that rounded text, and about ten steps
 * in a row show the same number, so flags on BattleManager keep an alert from firing again. Quests
 * that pass IsRouletteStage also get count voices and spins at 120 and 60.
 */
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "battle/BattleManager.h"
#include "battle/PassiveValues.h"
#include "battle/UnitManager.h"
#include "data/player/MainQuestData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

constexpr float kStepSeconds = 0.1f;
// Gauge added per step before the passive rate: at a rate of 1, the ten steps of one countdown
// second add 1.25.
constexpr float kGaugePerStep = 0.125f;
constexpr int kRouletteTutorialStage = 10;
constexpr int SE_FIRST_SPIN = 26;
constexpr int SE_SECOND_SPIN = 27;
constexpr int SE_REMAIN30 = 28;
constexpr int SE_LAST_TEN = 29;  // at "10", one more for each second below
constexpr plat::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr plat::Color kOrange{1.0f, 0.549f, 0.0f, 1.0f};

// The countdown banner's count rows and the last-ten rows share this shape; "120", "60", "45" and "30" have
// their own effects.
struct CountRow {
    std::string_view text;
    bool BattleManager::*flag;
    int voice;                // system voice
    std::string_view banner;  // count banner state, or empty
};

// The four seconds leading up to each spin, at 120 and at 60. The first row of each group has no
// banner, so only its voice plays.
constexpr CountRow kCountRows[] = {
    {"124", &BattleManager::Is124Alert, 0, ""},
    {"123", &BattleManager::Is123Alert, 1, "BattleRouletteCount3"},
    {"122", &BattleManager::Is122Alert, 2, "BattleRouletteCount2"},
    {"121", &BattleManager::Is121Alert, 3, "BattleRouletteCount1"},
    {"64", &BattleManager::Is64Alert, 0, ""},
    {"63", &BattleManager::Is63Alert, 1, "BattleRouletteCount3"},
    {"62", &BattleManager::Is62Alert, 2, "BattleRouletteCount2"},
    {"61", &BattleManager::Is61Alert, 3, "BattleRouletteCount1"},
};

// Ordered by second, so the flag for second n sits at index n - 1.
constexpr bool BattleManager::*kLastTen[] = {
    &BattleManager::Is1Alert, &BattleManager::Is2Alert,  &BattleManager::Is3Alert, &BattleManager::Is4Alert,
    &BattleManager::Is5Alert, &BattleManager::Is6Alert,  &BattleManager::Is7Alert, &BattleManager::Is8Alert,
    &BattleManager::Is9Alert, &BattleManager::Is10Alert,
};

SoundManager* Sound() {
    auto sound = SoundManager::Instance();
    return sound.Get();
}

void PlaySE(int index) {
    if (auto* sound = Sound()) sound->PlaySE(index);
}

void PlaySystemVoice(int index) {
    if (auto* sound = Sound()) sound->PlaySystemVoice(index);
}

// Takes a one-shot flag: true the first time.
bool Take(BattleManager& battle, bool BattleManager::*flag) {
    if (battle.*flag) return false;
    battle.*flag = true;
    return true;
}

bool IsCleared(int stageID) {
    // A stage with no quest record counts as not cleared.
    auto quest = UserManager::MainQuestFind(stageID);
    return quest && quest->IsClear;
}

}  // namespace

plat::Task<> BattleManager::TimerCount() {
    if (auto units = UnitManager::Instance(); units && units->SkillGuage)
        units->SkillGuage->SetValue(units->SkillGuage->Value() + PassiveValues::SkillGuageRateUp() * kGaugePerStep);
    // "#" rounds to a whole number and shows nothing for a value that rounds to 0.
    const std::string shown = plat::format::ToString(BossCountDownTimer, "#");
    if (TimerText) TimerText->SetText(shown);
    // Taken off after the text is made, so the alerts go with the number on screen and not with
    // the reduced time.
    BossCountDownTimer -= kStepSeconds;
    // Alert takes the text by reference. It lives in this coroutine's frame, which stays alive
    // while the alert is awaited.
    co_await Alert(shown);
    // Repeated float subtraction of 0.1 need not land exactly on 0, hence the test for zero or
    // below.
    if (BossCountDownTimer <= 0.0f) {
        if (TimerText) TimerText->SetText("0");
        StateChange(BattleState::GameOver);
    }
}

bool BattleManager::IsRouletteStage() const {
    return questData && questData->BattleType != static_cast<int32_t>(BattleType::BossBattle) &&
           questData->StageID != 1;
}

// The alerts of the text the step showed; each fires on the first step that shows it.
plat::Task<> BattleManager::Alert(const std::string& shown) {
    const bool roulette = IsRouletteStage();
    if (shown == "125") {
        if (questData && questData->StageID == kRouletteTutorialStage && !IsCleared(kRouletteTutorialStage) &&
            !IsTutorialRoulette) {
            // Set before the load, so a page that can't be loaded is reported once and not on
            // every step that shows 125.
            IsTutorialRoulette = true;
            auto page = plat::assets::Resources::Load<plat::Template>(kTutorialRoulette);
            if (!page) {
                plat::log::Error(fmt::format("The tutorial page \"{}\" is not packaged", kTutorialRoulette));
                co_return;
            }
            // The state changes only once the page is loaded, so a missing page can't stop the
            // battle. SkillActivation does not count as running in IsBattleRunning.
            StateChange(BattleState::SkillActivation);
            FreezeFighters(true);
            auto canvas = plat::GameObject::Find(kBattleCanvas);
            plat::Instantiate(*page, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
        }
        co_return;
    }
    for (const auto& row : kCountRows) {
        if (shown != row.text) continue;
        // The roulette test comes first, so other quests leave the flag untouched.
        if (!roulette || !Take(*this, row.flag)) co_return;
        PlaySystemVoice(row.voice);
        if (!row.banner.empty() && BattleRouletteCountAnim) BattleRouletteCountAnim->Play(row.banner);
        co_return;
    }
    if (shown == "120" || shown == "60") {
        const bool first = shown == "120";
        if (first && TimerText) TimerText->SetColor(kYellow);
        // The flag is taken before the spin is awaited, so another step showing the same number
        // can't start a second spin.
        if (!Take(*this, first ? &BattleManager::Is120Alert : &BattleManager::Is60Alert)) co_return;
        if (BattleRouletteCountAnim) BattleRouletteCountAnim->Play("BattleRouletteIdle");
        // The sound and colour below wait until the spin has finished. Without a roulette they
        // follow at once.
        if (roulette) co_await Spin(first ? 1 : 2);
        if (first) {
            PlaySE(SE_FIRST_SPIN);
            if (TimerText) TimerText->SetColor(kYellow);
        } else {
            PlaySE(SE_SECOND_SPIN);
            if (TimerAnimation) TimerAnimation->Play("Remain60");
            if (TimerText) TimerText->SetColor(kOrange);
        }
        co_return;
    }
    if (shown == "45") {
        Take(*this, &BattleManager::Is45Alert);
        co_return;
    }
    if (shown == "30") {
        if (!Take(*this, &BattleManager::Is30Alert)) co_return;
        PlaySE(SE_REMAIN30);
        if (TimerAnimation) TimerAnimation->Play("Remain30");
        if (TimerText) TimerText->SetColor(plat::Color::Red());
        co_return;
    }
    for (int second = 1; second <= 10; ++second) {
        if (shown != std::to_string(second)) continue;
        // At "3" this takes Is3Alert from index 2 and plays sound 29 + 10 - 3 = 36.
        if (Take(*this, kLastTen[second - 1])) PlaySE(SE_LAST_TEN + 10 - second);
        co_return;
    }
}

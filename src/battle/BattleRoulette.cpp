/*
 * Runs the enemy buff roulette and the text that announces a buff. Spin draws a row of kRoulette,
 * stores its clip in rouletteClip, holds the battle in SkillActivation and freezes the fighters,
 * then waits for RouletteWait to play the animation. Afterwards it gives the row's buff to the
 * living trainer monsters and returns to Play. ShuttleEnemuBuffText is separate from that path and
 * works on EnemyBuffText alone.
 */
#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ClientAbilityData.h"
#include "foundation/SoundManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/async/Delay.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

namespace {

// The four outcomes, a quarter of the draw each.
struct RouletteRow {
    // Inclusive, and the rows must stay in rising order because RowOf takes the first match: draws
    // 0 to 24 are Heal, 25 to 49 Defence.
    int upTo;  // last draw of the row
    std::string_view clip;
    int firstAbility;   // the spin at 120 s
    int secondAbility;  // the spin at 60 s
    int closingVoice;
};

constexpr RouletteRow kRoulette[] = {
    {24, "Heal", 2001, 2002, 9},
    {49, "Defence", 2003, 2004, 6},
    {74, "Attack", 2005, 2006, 7},
    {99, "Speed", 2007, 2008, 8},
};

constexpr int SE_ROULETTE = 69;
constexpr int GACHA_ROULETTE = 6;
constexpr int SE_BUFF_TEXT = 49;
constexpr std::string_view kBuffNames[] = {"攻撃力UP", "ダメージカットUP", "HP回復", "攻撃速度UP"};

// A draw of 60 passes 24 and 49 and stops at 74, which is Attack: ability 2005 for spin 1, 2006
// otherwise.
const RouletteRow& RowOf(int draw) {
    for (const auto& row : kRoulette)
        if (draw <= row.upTo) return row;
    // Reached only by a draw above 99, which then counts as Speed.
    return kRoulette[3];
}

// Gives null for a name outside the table, so the caller can leave out the closing voice.
const RouletteRow* RowOfClip(const std::string& clip) {
    for (const auto& row : kRoulette)
        if (row.clip == clip) return &row;
    return nullptr;
}

void PlaySystemVoice(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(index);
}

// Waits in 10 ms steps until the clip has played to its end; a clip the player lacks is not waited for.
plat::Task<> PlayToEnd(plat::Ref<plat::Animation> player, std::string_view clip) {
    if (!player) co_return;
    // The state is fetched again on every pass of the wait below, because the player or its clip
    // may go while the wait is suspended.
    auto* state = player->GetState(clip);
    if (!state) {
        plat::log::Error(fmt::format("The roulette has no clip \"{}\"", clip));
        co_return;
    }
    state->SetSpeed(1.0f);
    player->Play(clip);
    while (player && (state = player->GetState(clip)) && state->NormalizedTime() < 1.0f) co_await plat::Delay(10);
}

}  // namespace

void BattleManager::FreezeFighters(bool isStop) {
    if (auto units = UnitManager::Instance(); units && units->ActiveUnit) units->ActiveUnit->StopAnimation(isStop);
    if (auto* trainers = Seam<ITrainerManager>::Find(); trainers && trainers->ActiveTrainer)
        trainers->ActiveTrainer->StopAnimation(isStop);
}

// The enemy buff roulette: every trainer monster alive when it stops gets the drawn buff, bench included.
plat::Task<> BattleManager::Spin(int no) {
    const auto& row = RowOf(plat::Random::Range(0, 100));
    // Must be set before RouletteWait, which reads the clip and its closing voice from this member
    // instead of taking the row.
    rouletteClip = std::string(row.clip);
    // If the battle has already ended, this change and the one to Play below are refused, so a
    // spin cannot bring an ended battle back.
    StateChange(BattleState::SkillActivation);
    FreezeFighters(true);
    co_await RouletteWait(no);
    if (auto* trainers = Seam<ITrainerManager>::Find()) {
        // A copy of the list, so the loop is unaffected if giving a buff alters the manager's own
        // list.
        const auto team = trainers->Trainers;
        const int abilityID = no == 1 ? row.firstAbility : row.secondAbility;
        // A buff the tables lack is skipped: the battle goes on without it.
        try {
            for (const auto& trainer : team)
                if (trainer && !trainer->IsDead) BuffManager::Add(*trainer, abilityID);
        } catch (const std::exception& e) {
            // The try block spans the whole loop: a failure at one monster also leaves the ones
            // after it without the buff.
            plat::log::Error(fmt::format("The roulette buff {} was not given: {}", abilityID, e.what()));
        }
    }
    FreezeFighters(false);
    StateChange(BattleState::Play);
}

plat::Task<> BattleManager::RouletteWait(int no) {
    PlaySystemVoice(no == 1 ? 4 : 5);
    if (auto sound = SoundManager::Instance()) {
        // Any speed other than exactly 1 takes the gacha track instead of the sound effect.
        if (plat::Time::TimeScale() != 1.0f) {
            sound->PlayGachaBGM(GACHA_ROULETTE);
        } else {
            sound->PlaySE(SE_ROULETTE);
        }
    }
    co_await PlayToEnd(EnemyRoulette, "Roulette");
    // The shared spin plays out first, then the clip of the drawn row, so the result shows only at
    // the end.
    co_await PlayToEnd(EnemyRoulette, rouletteClip);
    if (const auto* row = RowOfClip(rouletteClip)) PlaySystemVoice(row->closingVoice);
}

plat::Task<> BattleManager::ShuttleEnemuBuffText(int abilityID) {
    // The reference turns empty when the manager is destroyed, and it is tested after waits before
    // members are touched again.
    plat::Ref<BattleManager> self(this);
    co_await plat::NextFrame();
    // At 0.1 a pass this gives about fifteen name changes, running through the four names nearly
    // four times.
    float remain = 1.5f;
    int cursor = 0;
    do {
        if (!self) co_return;
        // Outside Play a pass takes 100 ms longer, but remain drops by the same 0.1, so the
        // shuffle stretches without showing more names.
        if (CurrentState() != BattleState::Play) co_await plat::Delay(100);
        if (auto sound = SoundManager::Instance()) sound->PlaySE(SE_BUFF_TEXT);
        co_await plat::Delay(100);
        if (!self) co_return;
        if (EnemyBuffText) EnemyBuffText->SetText(std::string(kBuffNames[cursor]));
        cursor = (cursor + 1) % 4;
        remain -= 0.1f;
    } while (remain > 0.0f);

    if (auto table = ClientAbilityData::Instance()) {
        if (auto ability = table->Find(abilityID); ability && EnemyBuffText) {
            const std::string value = plat::format::G(ability->Value);
            switch (ability->Category) {
                case 1:
                    EnemyBuffText->SetText(fmt::format("攻撃力:{}%Up", value));
                    break;
                case 10:
                    EnemyBuffText->SetText(fmt::format("HP回復:{}%", value));
                    break;
                case 11:
                    EnemyBuffText->SetText(fmt::format("ダメージカット:{}%Up", value));
                    break;
                case 13:
                    EnemyBuffText->SetText(fmt::format("攻撃速度:{}%Up", value));
                    break;
                default:
                    break;
            }
        }
    }
    // Hides and shows the text twice, 200 ms apart, and ends with it enabled. The text is then
    // emptied rather than disabled, so the next announcement is visible.
    for (bool shown : {false, true, false, true}) {
        co_await plat::Delay(200);
        if (!self) co_return;
        if (EnemyBuffText) EnemyBuffText->SetEnabled(shown);
    }
    co_await plat::Delay(100);
    if (self && EnemyBuffText) EnemyBuffText->SetText("");
}

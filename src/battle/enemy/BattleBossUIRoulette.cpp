/*
 * Spins the boss panel's defence icon like a roulette and settles it on an element, which becomes
 * the active boss's element. Both shuffle entry points run the same Roulette coroutine: the plain
 * one asks the boss's AI for a type and turns it into an element through the player's units, the
 * hyper one draws the result at random before the spin. Time counts down only while the battle is
 * in Play. Panel and boss may vanish during a wait, so the coroutine tests for that before going
 * on.
 */
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/random/Random.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kSpinSE = 49;
constexpr int kSettleSE = 50;

const char* const kPersonalSprites[] = {"Personal_Strong2",  "Personal_Strong", "Personal_Bearish", "Personal_Bearish2",
                                        "Personal_Negative", "Personal_Weirdo", "Personal_Free"};

bool InPlay() {
    auto battle = BattleManager::Instance();
    return battle && battle->CheckState(BattleState::Play);
}

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

// The element that beats e (1 beats 2, 2 beats 3, 3 beats 1); 0 for anything else.
int BeaterOf(int e) {
    switch (e) {
        case 1:
            return 3;
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return 0;
    }
}

// Element 4 has sprites in ShowElement but gives 0 here, like everything else outside 1 to 3.
int PlainElement(int e) {
    return e >= 1 && e <= 3 ? e : 0;
}

}  // namespace

// Types 1 and 3 answer with the counter to a unit's element, type 2 copies the active unit's: with
// an active unit of element 1, type 1 gives 3 and type 2 gives 1. A result of 0 makes Roulette
// leave the boss's element alone.
int BattleBossUI::ElementForType(int type) {
    auto units = UnitManager::Instance();
    switch (type) {
        case 1:
            return units && units->ActiveUnit ? BeaterOf(units->ActiveUnit->Element()) : 0;
        case 2:
            return units && units->ActiveUnit ? PlainElement(units->ActiveUnit->Element()) : 0;
        case 3: {
            // Fallen units count too; the first in party order wins a tie.
            plat::Ref<UnitController> lowest;
            for (const auto& unit : units ? units->Units : std::vector<plat::Ref<UnitController>>{}) {
                if (unit && (!lowest || unit->CurrentHpRate() < lowest->CurrentHpRate())) lowest = unit;
            }
            return lowest ? BeaterOf(lowest->Element()) : 0;
        }
        case 4:
            return plat::Random::Range(1, 4);
        default:
            return 0;
    }
}

plat::Task<> BattleBossUI::ShuffleAttribute(float time, int checkType) {
    return Roulette(time, checkType, false);
}

plat::Task<> BattleBossUI::HyperShuffleAttribute(float time, int checkType) {
    return Roulette(time, checkType, true);
}

void BattleBossUI::ShowElement(int element) {
    const std::shared_ptr<plat::Sprite> attack[] = {Goo1Sprite, Choki1Sprite, Par1Sprite, Super1Sprite};
    const std::shared_ptr<plat::Sprite> plain[] = {GooSprite, ChokiSprite, ParSprite, SuperSprite};
    if (element < 1 || element > 4) return;
    if (AttackAttributeSprite) AttackAttributeSprite->SetSprite(attack[element - 1]);
    if (DefenceAttributeSprite) DefenceAttributeSprite->SetSprite(plain[element - 1]);
}

// The loop takes at least one step even when time is 0.4 or less. With time 1.0, 0.6 remains after
// the deduction, which makes about six steps of 100 ms at 0.1 each.
plat::Task<> BattleBossUI::Roulette(float time, int checkType, bool hyper) {
    plat::Ref<BattleBossUI> self(this);
    auto manager = BossManager::Instance();
    plat::Ref<BossController> owner(manager ? manager->Active() : nullptr);
    if (!owner || !DefenceAttributeSprite) co_return;
    auto icon = DefenceAttributeSprite;
    auto t = icon->GetTransform();
    icon->GetGameObject()->SetActive(true);
    const float z = t->LocalPosition().z;
    // This tween is not awaited, so the spin can start while the icon is still growing; z is
    // carried over so the move changes x and y alone.
    auto open = plat::Tweens::NewSequence();
    open.Append(plat::Tweens::Scale(t, 2.0f, 0.2f)).Join(plat::Tweens::LocalMove(t, {-100.0f, 315.0f, z}, 0.2f));
    co_await plat::NextFrame();
    if (!self || !owner) co_return;

    time -= 0.4f;
    int settled = 0;
    int type = 0;
    if (hyper) {
        settled = plat::Random::Range(1, 5);
    } else {
        // Without an AI the type is 0, which shows the personality image with its present sprite
        // and yields no element.
        auto* ai = owner->BossAI;
        type = !ai ? 0 : checkType == 1 ? ai->Personality() : ai->PersonalityElementDefCheck();
        PersonalIconChange(type);
    }

    const std::shared_ptr<plat::Sprite> cycle[] = {GooSprite, ChokiSprite, ParSprite, SuperSprite};
    const int cycleLength = hyper ? 4 : 3;
    int step = 0;
    do {
        // Outside Play the roulette waits, silent and without counting down.
        while (!InPlay()) {
            co_await plat::Delay(100);
            if (!self || !owner) co_return;
        }
        PlaySE(kSpinSE);
        co_await plat::Delay(100);
        if (!self || !owner) co_return;
        icon->SetSprite(cycle[step++ % cycleLength]);
        // Play may have ended during the delay; that step then costs no time.
        if (InPlay()) time -= 0.1f;
    } while (time > 0.0f);

    if (!hyper) settled = ElementForType(type);
    if (settled != 0) {
        ShowElement(settled);
        if (auto active = manager ? manager->Active() : nullptr) active->OwnBossData().Element = settled;
    }
    PlaySE(kSettleSE);
    co_await plat::Delay(100);
    if (!self || !owner) co_return;
    auto close = plat::Tweens::NewSequence();
    close.Append(plat::Tweens::Scale(t, 0.0f, 0.1f)).Join(plat::Tweens::LocalMove(t, {0.0f, 0.0f, z}, 0.1f));
    co_await close;
    if (self && icon) icon->GetGameObject()->SetActive(false);
}

// Personality n picks entry n - 1, so 3 gives Personal_Bearish. Outside 1 to 7 the image is still
// switched on but keeps its sprite.
void BattleBossUI::PersonalIconChange(int personal) {
    auto manager = BossManager::Instance();
    BossController* active = manager ? manager->Active() : nullptr;
    if (!active || !active->PersonalImage) return;
    plat::Ref<plat::Image> image = active->PersonalImage;
    image->GetGameObject()->SetActive(true);
    image->SetEnabled(true);
    if (personal < 1 || personal > 7) return;
    // The task can outlive this call, so the image and the name go in as parameters, which the
    // coroutine keeps in its frame; captures would die with the lambda.
    auto load = [](plat::Ref<plat::Image> into, std::string name) -> plat::Task<> {
        auto sprite = co_await AtlasManager::Get("CommonIconAtlas", std::move(name));
        if (into) into->SetSprite(sprite);
    };
    load(image, kPersonalSprites[personal - 1]).Forget();
}

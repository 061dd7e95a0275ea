/*
 * Runs the battle's Initialize task on a loaded scene and checks what it leaves behind: the enemy
 * side, its header, music, background, speed and the pools of number texts. A test sets up the
 * sortie or the saved user data where it matters, loads the battle, awaits Initialize, then reads
 * scene objects, the calls recorded by the fakes and the log. The user data is static and outlives
 * a battle, so the tests that loop over cases set it again in each round. The last test spoils one
 * input per case and expects an error dialog in place of a started battle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SoundManager.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

class BattleSetUp : public BattleFixture {
  protected:
    // Adds each name comparison as 0 or 1, so other children of the pool count nothing. The
    // ObjectPool object has to exist already, which is why the callers load the battle first.
    static int Clones(std::string_view name) {
        auto pool = GameObject::Find("ObjectPool")->GetTransform();
        int n = 0;
        for (int i = 0; i < pool->ChildCount(); ++i) n += pool->GetChild(i)->Name() == std::string(name) + "(Clone)";
        return n;
    }
    // A name that Find does not return counts as inactive, so a false result covers a hidden
    // header and an absent one alike.
    static bool IsActive(std::string_view name) {
        auto object = GameObject::Find(name);
        return object && object->ActiveSelf();
    }
    // The dialog's visibility is read from its scale, not from an active flag: an x scale above
    // zero means it is shown.
    bool ErrorDialogShown() const { return errorDialog->GetTransform()->LocalScale().x > 0.0f; }
};

TEST_F(BattleSetUp, BuildsTheBattleInItsOrderAndEndsInInitialize) {
    LoadBattle();
    // Gives slot 0 music to lose; without it the later check that the home music stops would prove
    // nothing.
    sound->PlayBGM(0);
    std::vector<std::string> order;
    // Records, at the moment the passives initialise, whether a unit is already active and whether
    // the trainer side was called. The exact two-entry comparison below also fails if this hook
    // runs twice.
    passives->onInit = [&] {
        order.push_back(units->ActiveUnit ? "passives, after the party was built" : "passives, while the party builds");
        order.push_back(trainers->calls.empty() ? "before the trainer side" : "after the trainer side");
    };

    // The task is kept and not awaited at once, so the next three checks see what Initialize has
    // done by the time the call returns. Await then runs it to the end.
    auto setUp = battle->Initialize();
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf()) << "the overlay is on while the battle builds";
    EXPECT_TRUE(UserManager::MissionDropData.empty());
    EXPECT_EQ(battle->TimerText->GetText(), "180");
    Await(setUp);

    EXPECT_EQ(order, (std::vector<std::string>{"passives, while the party builds", "before the trainer side"}));
    EXPECT_EQ(trainers->calls, (std::vector<std::string>{"Initialize"}));
    EXPECT_TRUE(bosses->calls.empty());
    EXPECT_FALSE(IsActive("BattleBossHeader"));
    EXPECT_TRUE(IsActive("BattleTrainerHeader"));
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2);
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(battle->IsInitialize);
    EXPECT_EQ(Reported(BattleState::Initialize), 1);

    EXPECT_FALSE(sound->BGMsource[0]->IsPlaying()) << "the home music stops";
    // Stops the test here if the slot is empty, as the following line reads the clip's name
    // through it.
    ASSERT_TRUE(sound->BGM[3]);
    EXPECT_EQ(sound->BGM[3]->Name(), "Battle01");
    EXPECT_TRUE(sound->BGMsource[3]->IsPlaying());
    EXPECT_EQ(sound->BGMsource[3]->GetClip()->Name(), "Battle01");
    EXPECT_EQ(battle->BackGroundImage->GetSprite()->Name(), "Battle_BG_Forest");
    ASSERT_TRUE(battle->EnemyRoulette);
    EXPECT_EQ(battle->EnemyRoulette->GetClipCount(), 5);
    EXPECT_EQ(battle->MenuButton->GetComponent<Image>()->GetColor().a, 1.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(battle->SpeedImage->GetSprite()->Name(), "Battle_Header_Speed1");
}

// The music is a resource loaded by path: leaving the battle empties its slot and hands nothing back to
// the addressed assets, which never lent it.
TEST_F(BattleSetUp, LeavingTheBattleEmptiesTheMusicSlotWithoutAFalseRelease) {
    LoadBattle();
    Await(battle->Initialize());
    // Proves the slot was filled first; otherwise the check for an empty slot after leaving would
    // pass with music that never loaded.
    ASSERT_TRUE(sound->BGM[3]);

    Await(plat::SceneManager::LoadScene("Title").AsTask());
    Frame();

    EXPECT_FALSE(sound->BGM[3]) << "the slot no longer holds the battle's music";
    EXPECT_FALSE(Log().Contains("release of an asset that holds no reference ignored"));
}

TEST_F(BattleSetUp, PreloadsTheNumberPoolsOneTextAFrame) {
    LoadBattle();
    Await(battle->Initialize());
    // The baseline is taken after Initialize, so texts made during set-up are not mistaken for the
    // first frame's growth.
    int damage = Clones("DamageText"), heal = Clones("HealText");
    // Sixty frames are enough even if the pools fill one after the other, 50 damage texts and then
    // 10 heal texts. Each pool has its own limit of one new text a frame, so two in one frame are
    // allowed when they differ in kind.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        const int d = Clones("DamageText"), h = Clones("HealText");
        EXPECT_LE(d - damage, 1) << "frame " << frame;
        EXPECT_LE(h - heal, 1) << "frame " << frame;
        damage = d;
        heal = h;
    }
    EXPECT_EQ(damage, 50);
    EXPECT_EQ(heal, 10);
    EXPECT_EQ(battle->DamagePool.Count(), 50);
    EXPECT_EQ(battle->HealPool.Count(), 10);
    EXPECT_FALSE(GameObject::Find("ObjectPool")->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf())
        << "pooled texts wait inactive";
}

// The stage ID is what drives the set-up, through Sortie; the battle type serves as the label and
// picks the expected side.
struct TypeCase {
    int battleType;
    int stageID;
    bool trainerBall;
    const char* music;
};

// Type 2 alone expects the boss side, its header, Boss01 and 300 seconds; the other five expect
// the trainer side and 180. The trainer ball does not follow that split: types 2, 3 and 11 have
// one.
TEST_F(BattleSetUp, BuildsTheSideOfTheStagesBattleType) {
    const TypeCase cases[] = {
        {1, 2, false, "Battle01"}, {2, 23, true, "Boss01"},    {3, 10, true, "Battle01"},
        {11, 3, true, "Battle01"}, {21, 5, false, "Battle01"}, {31, 6, false, "Battle01"},
    };
    for (const auto& c : cases) {
        const std::string what = "battle type " + std::to_string(c.battleType);
        Sortie(c.stageID, {9001, 9002});
        LoadBattle();
        Await(battle->Initialize());
        const bool boss = c.battleType == 2;
        EXPECT_EQ(static_cast<bool>(battle->trainerBall), c.trainerBall) << what;
        EXPECT_TRUE(battle->unitBall) << what;
        EXPECT_EQ(bosses->calls.size(), boss ? 1u : 0u) << what;
        EXPECT_EQ(trainers->calls.size(), boss ? 0u : 1u) << what;
        EXPECT_EQ(IsActive("BattleTrainerHeader"), !boss) << what;
        EXPECT_EQ(IsActive("BattleBossHeader"), boss) << what;
        EXPECT_EQ(sound->BGM[3]->Name(), c.music) << what;
        EXPECT_EQ(battle->TimerText->GetText(), boss ? "300" : "180") << what;
    }
}

// Dimming needs both conditions, so one case breaks each of them: stage 1 after its clear and
// stage 2 without one both keep full alpha.
TEST_F(BattleSetUp, DimsTheMenuButtonOnlyOnTheFirstStageBeforeItsClear) {
    const struct {
        int stage;
        bool cleared;
        float alpha;
    } cases[] = {{1, false, 0.686f}, {1, true, 1.0f}, {2, false, 1.0f}};
    for (const auto& c : cases) {
        // Quest progress is static, so a clear entered for one case would still count in the next.
        UserManager::MainQuest.clear();
        if (c.cleared) Cleared(1);
        Sortie(c.stage, {9001});
        LoadBattle();
        Await(battle->Initialize());
        const Color color = battle->MenuButton->GetComponent<Image>()->GetColor();
        EXPECT_EQ(color.a, c.alpha) << "stage " << c.stage << (c.cleared ? " cleared" : "");
        // Red stays at full strength, which shows that the dimming works through alpha and not
        // through a darker tint.
        EXPECT_EQ(color.r, 1.0f);
    }
}

TEST_F(BattleSetUp, StartsAtTheSavedSpeed) {
    UserManager::BattleSpeedChange(2);
    LoadBattle();
    Await(battle->Initialize());
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(battle->SpeedImage->GetSprite()->Name(), "Battle_Header_Speed2");
}

TEST_F(BattleSetUp, AFailedSetUpLowersTheOverlayAndOffersOnlyTheWayBackToTheTitle) {
    const struct {
        std::string what;
        std::function<void()> spoil;
        std::string line;
    } cases[] = {
        {"an empty enemy list", [] { UserManager::MissionEnemyData.clear(); },
         "Battle set-up failed at the enemy list: The sortie has no enemies"},
        {"an unknown stage", [] { UserManager::SallyStageID = 999; }, "Battle set-up failed at the stage row"},
        {"a template that does not load", [] { assets::Content::Instance().InjectFailure("DamageText"); },
         "Battle set-up failed at the number pools"},
        {"a background that does not load", [] { assets::Content::Instance().InjectFailure("Battle_BG_Forest"); },
         "Battle set-up failed at the background"},
    };
    for (const auto& c : cases) {
        // A new sortie puts back the enemy list and the stage that the case before may have
        // damaged.
        Sortie(3, {9001, 9002});
        LoadBattle();
        // Emptied so that a message from an earlier case cannot satisfy the text check below.
        errorDialog->DetailText->SetText("");
        // Spoiling comes after the load and before Initialize, so the scene itself is whole and
        // the failure arises inside the set-up.
        c.spoil();
        Await(battle->Initialize());
        // Three seconds of game time give a battle that went on regardless the chance to reach
        // Ready or let the trainer speak; checked at once, those conditions would hold trivially.
        AdvanceGameMs(3000);
        EXPECT_TRUE(Log().Contains(log::Level::Error, c.line)) << c.what;
        EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << c.what;
        EXPECT_TRUE(ErrorDialogShown()) << c.what;
        EXPECT_EQ(errorDialog->TitleText->GetText(), "通信エラー") << c.what;
        EXPECT_EQ(errorDialog->DetailText->GetText(), "バトルの準備に失敗しました。\nタイトルに戻ります。") << c.what;
        EXPECT_NE(battle->CurrentState(), BattleState::Ready) << c.what;
        EXPECT_FALSE(battle->IsBattleStart) << c.what;
        EXPECT_EQ(std::count(trainers->calls.begin(), trainers->calls.end(), "TrainerCharaAppearSpeech"), 0) << c.what;
    }

    // The dialog of the last case is still open here. The retry button takes the click but leaves
    // the battle scene active, and the end button leads to the title.
    EXPECT_TRUE(Click(errorDialog->RetryButton));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Battle") << "there is nothing to retry";
    EXPECT_TRUE(Click(errorDialog->EndButton));
    Frame(2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Title");
}

}  // namespace

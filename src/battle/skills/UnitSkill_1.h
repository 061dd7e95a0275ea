#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/IUnitSkill.h"
#include "battle/UnitController.h"
#include "battle/skills/SkillSteps.h"
#include "battle/skills/TaviskoSkillManager.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

class ITrainerController;
class IBossController;

// A party unit's special skill: prepares, before each use, a hidden skill canvas with the cut-in, the video
// file and the rhythm game; a use puts the battle into SkillActivation at scale 1, pays the gauge, plays the
// cut-in, the opening, the video with the note game over it, applies the effect scaled by the hits and
// restores the battle.
class UnitSkill_1 : public IUnitSkill {
  public:
    static constexpr const char* kCanvas = "TempSkill/SkillCanvas";
    static constexpr const char* kAlphaMask = "SkillAlphaMask";
    static constexpr const char* kDropItem = "DropItem";
    // How long a use waits for a target tap or a stuck video, in ms of game time.
    static constexpr int kGiveUpMs = SkillSteps::kGiveUpMs;

    plat::Ref<plat::RawImage> screen;
    plat::Ref<plat::VideoPlayer> videoPlayer;
    plat::Ref<TaviskoSkillManager> manager;
    plat::Ref<plat::GameObject> go;
    plat::Ref<plat::GameObject> cutin;
    plat::Ref<UnitController> unit;
    std::shared_ptr<ClientUnitSkillData::Data> skillData;
    MasterRef<ClientAbilityData::Data> abilityData;
    plat::Ref<plat::Image> skillAlphaMask;
    plat::Ref<plat::Button> SpeedButton;
    plat::Ref<plat::Image> SpeedButtonImage;
    std::string path;
    float TempTimeScale = 1.0f;
    // The enemies chosen by the running use (the party's choice is UnitManager::UnitSkillSelectTargets).
    std::vector<plat::Ref<ITrainerController>> TrainerSkillSelectTargets;
    std::vector<plat::Ref<IBossController>> BossSkillSelectTargets;

    plat::Task<> Init(plat::Ref<UnitController> unit, int skillID) override;
    plat::Task<> Play() override;
    plat::Task<> CheckPlay();
    void DeadFinish() override;
    plat::Task<> AbilityPlay();
    float GetRate(int rarerity) const;
    plat::Task<> ClipWait();

    // The scripted effects of effect type 11, by routine number (SkillRoutines).
    plat::Task<> EnemyAltDebuffRoutine();
    plat::Task<> SpillAndRefillRoutine();
    plat::Task<> RandomStrengthBuffRoutine();
    plat::Task<> RarityBonusBuffRoutine4();
    plat::Task<> RarityBonusBuffRoutine5();
    plat::Task<> ChainAttackRoutine();
    plat::Task<> AllEnemyDebuffRoutine7();
    plat::Task<> AllEnemyDebuffRoutine8();
    plat::Task<> UpgradeChanceBuffRoutine();
    plat::Task<> PartyBuffRoutine();
    plat::Task<> LowRarityBonusBuffRoutine();
    plat::Task<> RarityBonusBuffRoutine12();
    plat::Task<> BuffOrFizzleRoutine();
    plat::Task<> TieredLotteryBuffRoutine();
    plat::Task<> ParamBuffPairRoutine();
    plat::Task<> TripleBuffRoutine();
    plat::Task<> RarityBonusBuffRoutine17();
    plat::Task<> TripleBuffByRarityRoutine();

    // The file name in the app-data folder of this unit's video: one per party slot.
    std::string VideoFileName() const;
    bool IsBossBattle() const;

    // Registers the maker that gives each party unit this skill and its rhythm game.
    static void InstallMaker();

  protected:
    void OnDestroy() override;

  private:
    // What one use works on; a cut short use keeps its own and leaves the next use's alone.
    struct Use {
        uint64_t token = 0;
        plat::Ref<plat::GameObject> go;
        plat::Ref<plat::GameObject> cutin;
        plat::Ref<plat::VideoPlayer> video;
        std::string file;
        bool videoError = false;
        bool musicPaused = false;
    };

    // The shared steps of the routines.
    float Strength() const;
    int Rarity() const;
    // Arg5 .. Arg10 (and Arg1) of the skill row as a decimal integer; a bad one fails naming the field.
    int ArgInt(int n) const;
    float ArgFloat(int n) const;
    // The rarity threshold drawn against; false for a rarity that has none.
    bool Threshold(int& threshold) const;
    // A draw 0 to 99 against the rarity threshold.
    bool DrawSucceeds();
    std::vector<plat::Ref<UnitController>> LivingPartyTargets() const;
    void AddToLivingEnemies(int abilityID, float value);
    plat::Task<> RarityBonusBuff(bool rarity7Bonus);
    plat::Task<> AllEnemyDebuff();
    // Loads an effect under the active unit's figure and lets it play out.
    plat::Task<> ShowOnActiveUnit(const std::string& address, std::string field = {});

    plat::Task<> InitSteps();
    void StartInit();
    plat::Task<> InitLogged();
    plat::Task<> ChooseTargets();
    void Opening(const Use& use);
    plat::Task<> ShowLane(Use use);
    plat::Task<> PrepareVideo();
    plat::Task<> ApplyEffect();
    plat::Task<> Restore(Use use);
    void AbandonUse(const Use& use);
    // Waits ms of game time; false when the use was cut short meanwhile (and then it is abandoned).
    plat::Task<bool> Hold(const Use& use, int ms);
    void ShowPanels(bool show);
    void Freeze(bool freeze);
    void OnSpeedPressed();
    bool Alive(const Use& use) const { return use.token == token_; }

    Use use_;
    plat::Ref<plat::GameObject> dropItem_;
    std::vector<plat::Ref<plat::GameObject>> hiddenPanels_;
    uint64_t token_ = 0;
    bool initRunning_ = false;
    bool initFailed_ = false;
    std::string file_;
    plat::Ref<plat::AudioSource> audio_;
};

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
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

// The skill components that came before UnitSkill_1, one per member of a table: each carries its own skill
// canvas (with its video on it), opening and ending, and always buffs its targets by their own rarity. The
// game itself never fills a skill slot with one.
class EarlierUnitSkill : public IUnitSkill {
  public:
    enum class Kind {
        KelvoSkill1,
        QuimbelSkill1,
        TaviskoSkill1,
        SampleSkill1,
        SampleSkill2,
        SampleSkill3,
        SampleSkill4,
        SampleSkill5,
        SampleSkill6,
        SampleSkill7,
    };
    enum class Opening { Zoom, EffectRise, CameraSweep, Rise, Panel };
    enum class Ending { ZoomReturn, PanelClose };
    struct Member {
        Kind kind;
        const char* name;
        // Empty: "TempSkill/" followed by the skill row's Arg1.
        const char* canvas;
        // The display and the video sit on child 0's child 1 rather than on child 0.
        bool videoUnderFace;
        Opening opening;
        int cutinMs;
        Ending ending;
        bool playsSe14;
        bool movesPoints;
        bool hidesPanels;
        bool alphaMask;
        const char* comboText;
    };
    static const std::vector<Member>& Members();
    static const Member& Of(Kind kind);

    static constexpr const char* kFooter = "BattleFooterFrame";
    static constexpr float kBeatPoint[3] = {231.0f, -555.0f, 0.0f};
    static constexpr float kSpawnPoint[3] = {-542.0f, -555.0f, 0.0f};

    Kind kind = Kind::KelvoSkill1;
    plat::Ref<plat::RawImage> screen;
    plat::Ref<plat::VideoPlayer> videoPlayer;
    plat::Ref<TaviskoSkillManager> manager;
    plat::Ref<plat::GameObject> go;
    plat::Ref<plat::GameObject> cutin;
    plat::Ref<UnitController> unit;
    std::shared_ptr<ClientUnitSkillData::Data> skillData;
    MasterRef<ClientAbilityData::Data> abilityData;
    plat::Ref<plat::Image> skillAlphaMask;
    // The enemies chosen by the running use.
    SkillSteps::EnemyTargets enemies;

    plat::Task<> Init(plat::Ref<UnitController> unit, int skillID) override;
    plat::Task<> Play() override;
    plat::Task<> AbilityPlay();
    void DeadFinish() override;
    plat::Task<> CheckPlay();
    plat::Task<> ClipWait();
    float GetRate(int rarerity) const;

    const Member& member() const { return Of(kind); }
    // Registers the maker that gives each party unit this member and its rhythm game.
    static void InstallMaker(Kind kind);
    // The members' skill canvases, as resources.
    static void RegisterCanvases();

  protected:
    void OnDestroy() override;

  private:
    struct Use {
        uint64_t token = 0;
        plat::Ref<plat::GameObject> go;
        plat::Ref<plat::GameObject> cutin;
        plat::Ref<plat::VideoPlayer> video;
    };

    plat::Task<> InitSteps();
    plat::Task<> InitLogged();
    void StartInit();
    plat::Task<bool> RunOpening(Use use);
    plat::Task<bool> ZoomOpening(Use use);
    plat::Task<bool> EffectRiseOpening(Use use);
    plat::Task<bool> CameraSweepOpening(Use use);
    plat::Task<bool> RiseOpening(Use use);
    plat::Task<bool> PanelOpening(Use use);
    plat::Task<> PanelLane(Use use);
    plat::Task<bool> DropItem(const Use& use);
    // Hides the cut-in and hands it back.
    void ReleaseCutin(const Use& use);
    void Closing(const Use& use);
    void ApplyBuff();
    void Finish(const Use& use);
    void AbandonUse(const Use& use);
    // Waits ms of game time; false when the use was cut short meanwhile (and then it is abandoned).
    plat::Task<bool> Hold(const Use& use, int ms);
    bool Alive(const Use& use) const { return use.token == token_; }
    std::string UnitName() const;

    Use use_;
    plat::Ref<plat::GameObject> dropItem_;
    std::vector<plat::Ref<plat::GameObject>> hiddenPanels_;
    uint64_t token_ = 0;
    bool initRunning_ = false;
    bool initFailed_ = false;
};

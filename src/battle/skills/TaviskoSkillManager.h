#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/UnitController.h"
#include "battle/skills/TaviskoSkillNoteController.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/reactive/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A chart as read from its JSON text: "bpm" a text holding an integer, each note's "timing" a text
// holding a number.
struct SkillChart {
    struct Note {
        std::string type;
        float timing = 0.0f;
    };
    std::string title;
    int32_t bpm = 0;
    std::vector<Note> notes;

    // Throws plat::FormatError naming what is wrong.
    static SkillChart Parse(const std::string& text);
};

// The rhythm game played over a skill's video: loads the chart onto the skill canvas, launches and moves the
// notes, judges presses and releases on the beat button against the nearest note and keeps the combo that
// the skill turns into its strength.
class TaviskoSkillManager : public plat::Component {
  public:
    enum class TaviskoResultType : int32_t { Good = 0, VeryGood = 1, Fail = 2 };

    std::shared_ptr<plat::Template> Don, Pon, Pon1, Fon;
    plat::Ref<plat::GameObject> Beats;
    plat::Ref<plat::Transform> SpawnPoint;
    plat::Ref<plat::Transform> BeatPoint;
    plat::Ref<plat::Text> ComboText;
    plat::Ref<plat::Text> ScoreText;
    plat::Ref<plat::Text> KoukaText;
    plat::Ref<plat::GameObject> ComboImageObj;
    plat::Ref<plat::ParticleSystem> GoodEff, BadEff, MissEff, NonEff, LongEff;
    plat::Ref<plat::Button> BeatButton;
    int32_t ComboCount = 0;
    float PlayTime = 0.0f;
    float Distance = 6.7f;
    float During = 2000.0f;
    bool isPlaying = false;
    int32_t GoIndex = 0;
    std::string Title;
    int32_t BPM = 0;
    std::vector<plat::Ref<TaviskoSkillNoteController>> Notes;
    float CheckRange = 400.0f;
    float BeatRange = 80.0f;
    std::vector<float> NoteTimings;
    float Score = 0.0f;
    int32_t CheckTimingIndex = 0;
    int32_t notesCount = 0;
    // The combo of a perfect play: 1 per tap, 2 per hold released on time; counted when the chart is read.
    int32_t MaxCombo = 0;
    bool IsLongTap = false;
    float Rate = 0.0f;
    MasterRef<ClientAbilityData::Data> abilityData;
    plat::Ref<UnitController> unit;

    // Prepares the game on the skill canvas t and loads the chart; a failing load fails it, logged.
    plat::Task<> Initialize(plat::Ref<UnitController> unit, plat::Ref<plat::Transform> t);
    // The note clock starts now.
    void Play();
    // The video has ended: nothing moves on, presses are ignored.
    void Stop() { isPlaying = false; }
    float GetRate();
    float GetRate(int rarerity);
    void beat(float timing);
    void beatUp(float timing);
    void UpdateScore(TaviskoResultType result);

    // The hold bar of a gap in ms: its width scale and the tail's x.
    static float HoldScale(float gapMs);
    static float HoldTailX(float gapMs);
    // The effect line after a hit, by ability category; empty for a category that shows none.
    static std::string EffectLine(int category, TaviskoResultType result, float value);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Task<> loadChart(plat::Ref<plat::Transform> t);
    plat::Task<> FillImage(plat::Ref<plat::Image> img, float time);
    void ReleaseNotes();
    int Nearest(float timing, float& distance) const;
    void Hide(int index);
    static void PlayFx(const plat::Ref<plat::ParticleSystem>& fx);
    float NowMs() const;

    bool ready_ = false;
    plat::Subscription pressed_;
    plat::Subscription released_;
    std::vector<plat::Ref<plat::GameObject>> effects_;
};

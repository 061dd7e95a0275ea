#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/EnemySide.h"
#include "foundation/SoundManager.h"
#include "platform/async/Task.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class BossController;

// A boss's attack sound and voices, loaded one after another into sound-manager slots fixed by its number in
// the battle, so that up to three bosses of different kinds keep their own clips side by side.
class BossSound : public plat::Component, public IBossSound {
  public:
    int seAttack = 0;
    int voiceAppear = 0;
    int voiceDead = 0;
    int voiceWin = 0;
    int voiceDamage = 0;
    int voiceAttack1 = 0;
    int voiceAttack2 = 0;
    int voiceAttack3 = 0;
    int voiceAttack4 = 0;
    int voiceAttack5 = 0;
    int voiceAttack6 = 0;
    int voiceCritical_Normal = 0;
    int voiceCritical_Super = 0;
    int voiceDeathblow = 0;
    int voiceDeathblow2 = 0;
    int voiceDeathblow3 = 0;
    int voiceDeathblow4 = 0;
    int voiceCriticalWait = 0;
    int voiceCriticalWait2 = 0;
    int voiceCriticalWait3 = 0;
    int voiceCriticalWait4 = 0;
    int voiceEtc1 = 0;
    int voiceEtc2 = 0;
    int voiceEtc3 = 0;

    // Sets the slots of boss numbers 1 to 3 and loads the clip set of the boss's enemy id; an id without a
    // set loads nothing. A failed load fails the task, keeping what was stored before it.
    plat::Task<> Init(BossController& boss, int no);

    void VoiceAppear() { PlayVoice(voiceAppear); }
    void VoiceDead() { PlayVoice(voiceDead); }
    void VoiceWin() override { PlayVoice(voiceWin); }
    void VoiceDamage() { PlayVoice(voiceDamage); }
    // The first attack plays the shared effect 40; the others the boss's own attack effect.
    void VoiceAttack1();
    void VoiceAttack2() { PlayAttack(seAttack, voiceAttack2); }
    void VoiceAttack3() { PlayAttack(seAttack, voiceAttack3); }
    void VoiceAttack4() { PlayAttack(seAttack, voiceAttack4); }
    void VoiceAttack5() { PlayAttack(seAttack, voiceAttack5); }
    void VoiceAttack6() { PlayAttack(seAttack, voiceAttack6); }
    void VoiceCritical_Normal() { PlayVoice(voiceCritical_Normal); }
    void VoiceCritical_Super() { PlayVoice(voiceCritical_Super); }
    void VoiceDeathblow() { PlayVoice(voiceDeathblow); }
    void VoiceDeathblow2() { PlayVoice(voiceDeathblow2); }
    void VoiceDeathblow3() { PlayVoice(voiceDeathblow3); }
    void VoiceDeathblow4() { PlayVoice(voiceDeathblow4); }
    void VoiceCriticalWait() { PlayVoice(voiceCriticalWait); }
    void VoiceCriticalWait2() { PlayVoice(voiceCriticalWait2); }
    void VoiceCriticalWait3() { PlayVoice(voiceCriticalWait3); }
    void VoiceCriticalWait4() { PlayVoice(voiceCriticalWait4); }
    void VoiceEtc1() { PlayVoice(voiceEtc1); }
    void VoiceEtc2() { PlayVoice(voiceEtc2); }
    void VoiceEtc3() { PlayVoice(voiceEtc3); }

  protected:
    // Hands the stored clips back, so a later boss without a set is silent rather than voicing this one.
    void OnDestroy() override;

  private:
    struct Stored {
        SoundManager::Table table = SoundManager::Table::SE;
        int slot = 0;
        std::shared_ptr<plat::AudioClip> clip;
    };
    int enemyID_ = 0;
    std::vector<Stored> stored_;

    void PlayVoice(int slot);
    void PlayAttack(int se, int voice);
};

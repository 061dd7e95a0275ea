#pragma once

#include "battle/EnemySide.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"

class BossController;

// A boss's voice slots in the sound manager, fixed by its number in the battle. The clips are not loaded
// yet: every voice plays its slot, which holds nothing until the clips arrive.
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

    plat::Task<> Init(BossController& boss, int no);

    void VoiceAppear() { PlayVoice(voiceAppear); }
    void VoiceDead() { PlayVoice(voiceDead); }
    void VoiceWin() override { PlayVoice(voiceWin); }
    void VoiceDamage() { PlayVoice(voiceDamage); }
    void VoiceEtc1() { PlayVoice(voiceEtc1); }
    void VoiceEtc2() { PlayVoice(voiceEtc2); }
    void VoiceEtc3() { PlayVoice(voiceEtc3); }

  private:
    int enemyID_ = 0;
    void PlayVoice(int slot);
};

#pragma once

#include <array>
#include <memory>
#include <string>

#include "battle/EnemySide.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/MasterRef.h"
#include "foundation/SoundManager.h"
#include "platform/async/Task.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class TrainerController;

// A trainer monster's attack sound and ten voice lines, loaded into sound-manager slots fixed by its number in
// the team so that up to three monsters never overwrite one another.
class TrainerSound : public plat::Component, public ITrainerSound {
  public:
    int seAttack = 0;
    int voiceAttack = 0;
    int voiceAppear = 0;
    int voiceDead = 0;
    int voiceWin = 0;
    int voiceLose = 0;
    int voiceDamage = 0;
    int voiceCriticalWait15 = 0;
    int voiceCritical15 = 0;
    int voiceCriticalWait20 = 0;
    int voiceCritical20 = 0;
    MasterRef<ClientEnemyData::Data> data;

    // Loads the eleven clips together; a failed load fails the set-up.
    plat::Task<> Init(TrainerController& trainer, int no);

    plat::Task<> Attack();
    plat::Task<> VoAttack();
    plat::Task<> VoAppear();
    plat::Task<> VoDead();
    plat::Task<> VoWin();
    plat::Task<> VoLose();
    plat::Task<> VoDamage();
    plat::Task<> VoCriticalWait15();
    plat::Task<> VoCritical15();
    plat::Task<> VoCriticalWait20();
    plat::Task<> VoCritical20();

    void VoiceAttack() override;
    void VoiceCritical15() override;
    void VoiceCritical20() override;
    void VoiceCriticalWait15() override;
    void VoiceCriticalWait20() override;
    void VoiceAppear();
    void VoiceDead();
    void VoiceDamage();
    void VoiceWin();
    void VoiceLose();

  protected:
    void OnDestroy() override;

  private:
    struct Loaded {
        SoundManager::Table table = SoundManager::Table::SE;
        int slot = 0;
        std::shared_ptr<plat::AudioClip> clip;
    };
    // What this monster stored, handed back on destruction; a slot refilled since keeps its new clip.
    std::array<Loaded, 11> loaded_{};
    size_t loadedCount_ = 0;

    plat::Task<> LoadInto(SoundManager::Table table, int slot, std::string suffix);
    static void Play(SoundManager::Table table, int slot);
};

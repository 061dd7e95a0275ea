#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UnitController;

// The voices of one party unit: its nine clips in the sound manager's slots of its party slot, played on
// the battle's events. It hands back only the clips it stored itself.
class UnitSound : public plat::Component {
  public:
    int seAttack = 0;
    int voiceAppear = 0;
    int voiceDead = 0;
    int voiceWin = 0;
    int voiceLose = 0;
    int voiceAttack = 0;
    int voiceDamage = 0;
    int voiceCriticalWait = 0;
    int voiceCritical = 0;
    MasterRef<ClientUnitData::Data> data;

    // Loads the nine clips of the unit's sound folder together into the slots of party slot no (1 to 3).
    plat::Task<> Init(plat::Ref<UnitController> unit, int no);

    void VoiceAttack();
    void VoiceAppear();
    void VoiceDead();
    void VoiceWin();
    void VoiceLose();
    void VoiceDamage();
    void VoiceCriticalWait();
    void VoiceCritical();

    plat::Task<> Attack();
    plat::Task<> VoAppear();
    plat::Task<> VoDead();
    plat::Task<> VoWin();
    plat::Task<> VoLose();
    plat::Task<> VoAttack();
    plat::Task<> VoDamage();
    plat::Task<> VoCriticalWait();
    plat::Task<> VoCritical();

  protected:
    void OnDestroy() override;

  private:
    // The clips in the order attack sound, entrance, death, win, lose, attack shout, hit, critical
    // build-up, critical.
    static constexpr int kClips = 9;
    plat::Task<> Store(int clip, std::string name);
    int SlotOf(int clip) const;

    std::array<std::shared_ptr<plat::AudioClip>, kClips> stored_;
};

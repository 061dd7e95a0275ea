/*
 * Loads one monster's attack sound and ten voice lines into sound-manager slots, plays them by
 * slot number and hands them back on destruction. Init has to run first: it finds the enemy row
 * whose Sound folder the loaders read, and it computes the slot numbers that loaders and Voice
 * methods share. The loaders all go through LoadInto, which records what was really stored, and
 * OnDestroy walks that record.
 */
#include "battle/enemy/TrainerSound.h"

#include <utility>
#include <vector>

#include "battle/enemy/TrainerController.h"
#include "foundation/AssetLoader.h"
#include "platform/async/WhenAll.h"

namespace {
// Voice slots come in blocks of eleven, of which ten are used: monster 1 has 71 to 80, monster 2
// has 82 to 91, monster 3 has 93 to 102.
constexpr int kVoiceBase = 71;
constexpr int kVoicesPerMonster = 11;
}  // namespace

plat::Task<> TrainerSound::Init(TrainerController& trainer, int no) {
    // A monster without TrainerData passes its empty reference on, so that case and a missing row
    // both end in the error below.
    data = trainer.TrainerData ? ClientEnemyData::Instance()->Find(trainer.TrainerData->EnemyID) : trainer.TrainerData;
    if (!data) throw plat::Error("TrainerSound: the monster has no enemy row");
    const int base = kVoiceBase + kVoicesPerMonster * (no - 1);
    // The effect table has its own numbering: monsters 1 to 3 take slots 3 to 5.
    seAttack = no + 2;
    voiceAppear = base;
    voiceDead = base + 1;
    voiceWin = base + 2;
    voiceLose = base + 3;
    voiceAttack = base + 4;
    voiceDamage = base + 5;
    voiceCriticalWait15 = base + 6;
    voiceCritical15 = base + 7;
    voiceCriticalWait20 = base + 8;
    voiceCritical20 = base + 9;
    // The slot numbers must be set by now, because each loader reads its slot the moment it is
    // called, not when its clip arrives.
    std::vector<plat::Task<>> loads;
    loads.push_back(Attack());
    loads.push_back(VoAttack());
    loads.push_back(VoAppear());
    loads.push_back(VoDead());
    loads.push_back(VoWin());
    loads.push_back(VoLose());
    loads.push_back(VoDamage());
    loads.push_back(VoCriticalWait15());
    loads.push_back(VoCritical15());
    loads.push_back(VoCriticalWait20());
    loads.push_back(VoCritical20());
    co_await plat::WhenAll(std::move(loads));
}

// The suffix is taken by value: the callers return before the load ends, so a reference to their
// temporary string would dangle.
plat::Task<> TrainerSound::LoadInto(SoundManager::Table table, int slot, std::string suffix) {
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::Error("TrainerSound: no asset loader");
    auto clip = co_await loader->Load<plat::AudioClip>("Sound/" + data->Sound + suffix);
    auto sound = SoundManager::Instance();
    // A clip that could not be stored goes back to the loader and is not recorded, so OnDestroy
    // never touches that slot. The set-up still carries on.
    if (!sound || !sound->SetClip(table, slot, clip)) {
        loader->Release(clip);
        co_return;
    }
    // The bound keeps a repeated load from writing past the eleven entries.
    if (loadedCount_ < loaded_.size()) loaded_[loadedCount_++] = Loaded{table, slot, std::move(clip)};
}

plat::Task<> TrainerSound::Attack() {
    return LoadInto(SoundManager::Table::SE, seAttack, "/Attack");
}
plat::Task<> TrainerSound::VoAttack() {
    return LoadInto(SoundManager::Table::Voice, voiceAttack, "/VoAttack");
}
plat::Task<> TrainerSound::VoAppear() {
    return LoadInto(SoundManager::Table::Voice, voiceAppear, "/VoAppear");
}
plat::Task<> TrainerSound::VoDead() {
    return LoadInto(SoundManager::Table::Voice, voiceDead, "/VoDead");
}
plat::Task<> TrainerSound::VoWin() {
    return LoadInto(SoundManager::Table::Voice, voiceWin, "/VoWin");
}
plat::Task<> TrainerSound::VoLose() {
    return LoadInto(SoundManager::Table::Voice, voiceLose, "/VoLose");
}
plat::Task<> TrainerSound::VoDamage() {
    return LoadInto(SoundManager::Table::Voice, voiceDamage, "/VoDamage");
}
plat::Task<> TrainerSound::VoCriticalWait15() {
    return LoadInto(SoundManager::Table::Voice, voiceCriticalWait15, "/VoCriticalWait15");
}
plat::Task<> TrainerSound::VoCritical15() {
    return LoadInto(SoundManager::Table::Voice, voiceCritical15, "/VoCritical15");
}
plat::Task<> TrainerSound::VoCriticalWait20() {
    return LoadInto(SoundManager::Table::Voice, voiceCriticalWait20, "/VoCriticalWait20");
}
plat::Task<> TrainerSound::VoCritical20() {
    return LoadInto(SoundManager::Table::Voice, voiceCritical20, "/VoCritical20");
}

void TrainerSound::Play(SoundManager::Table table, int slot) {
    auto sound = SoundManager::Instance();
    if (!sound) return;
    if (table == SoundManager::Table::SE)
        sound->PlaySE(slot);
    else
        sound->PlayVoice(slot);
}

// The normal attack and both critical attacks share one sound effect and differ only in the voice.
// The wait lines play a voice alone.
void TrainerSound::VoiceAttack() {
    Play(SoundManager::Table::SE, seAttack);
    Play(SoundManager::Table::Voice, voiceAttack);
}
void TrainerSound::VoiceCritical15() {
    Play(SoundManager::Table::SE, seAttack);
    Play(SoundManager::Table::Voice, voiceCritical15);
}
void TrainerSound::VoiceCritical20() {
    Play(SoundManager::Table::SE, seAttack);
    Play(SoundManager::Table::Voice, voiceCritical20);
}
void TrainerSound::VoiceCriticalWait15() {
    Play(SoundManager::Table::Voice, voiceCriticalWait15);
}
void TrainerSound::VoiceCriticalWait20() {
    Play(SoundManager::Table::Voice, voiceCriticalWait20);
}
void TrainerSound::VoiceAppear() {
    Play(SoundManager::Table::Voice, voiceAppear);
}
void TrainerSound::VoiceDead() {
    Play(SoundManager::Table::Voice, voiceDead);
}
void TrainerSound::VoiceDamage() {
    Play(SoundManager::Table::Voice, voiceDamage);
}
void TrainerSound::VoiceWin() {
    Play(SoundManager::Table::Voice, voiceWin);
}
void TrainerSound::VoiceLose() {
    Play(SoundManager::Table::Voice, voiceLose);
}

// With the sound manager already gone, the clips are still let go here. Resetting the count makes
// a second call do nothing.
void TrainerSound::OnDestroy() {
    auto sound = SoundManager::Instance();
    for (size_t i = 0; i < loadedCount_; ++i) {
        auto& entry = loaded_[i];
        if (sound) sound->ReleaseClip(entry.table, entry.slot, entry.clip);
        entry.clip.reset();
    }
    loadedCount_ = 0;
}

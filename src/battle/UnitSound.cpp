/*
 * Loads a unit's nine battle clips into the sound manager's slots and plays them by slot number.
 * Init fixes the slot numbers and the data row first, because the loads it then starts together
 * read both. Store records a clip in stored_ only once the manager has accepted it, and OnDestroy
 * gives back just those.
 */
#include "battle/UnitSound.h"

#include "battle/UnitController.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"

namespace {

// Clip 0 goes to the SE table; the other eight go to the Voice table.
constexpr int kAttackClip = 0;

void PlayVoice(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlayVoice(index);
}

}  // namespace

plat::Task<> UnitSound::Init(plat::Ref<UnitController> unit, int no) {
    if (!unit || !unit->UnitData) throw plat::ArgumentError("UnitSound.Init needs a unit with its row");
    data = ClientUnitData::Instance()->Find(unit->UnitData->UnitID);
    if (no >= 1 && no <= 3) {
        // Each party slot has its own block of ten voice numbers, so units do not overwrite each
        // other. Slot 2 has offset 10: voiceAppear is 51, voiceCritical 58 and seAttack 1.
        const int offset = 10 * (no - 1);
        seAttack = no - 1;
        voiceAppear = 41 + offset;
        voiceDead = 42 + offset;
        voiceWin = 43 + offset;
        voiceLose = 44 + offset;
        voiceAttack = 45 + offset;
        voiceDamage = 46 + offset;
        voiceCriticalWait = 47 + offset;
        voiceCritical = 48 + offset;
    }
    co_await plat::WhenAll(Attack(), VoAppear(), VoDead(), VoWin(), VoLose(), VoAttack(), VoDamage(), VoCriticalWait(),
                           VoCritical());
}

// The one event that plays two clips, the attack sound and the shout.
void UnitSound::VoiceAttack() {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(seAttack);
    PlayVoice(voiceAttack);
}
void UnitSound::VoiceAppear() {
    PlayVoice(voiceAppear);
}
void UnitSound::VoiceDead() {
    PlayVoice(voiceDead);
}
void UnitSound::VoiceWin() {
    PlayVoice(voiceWin);
}
void UnitSound::VoiceLose() {
    PlayVoice(voiceLose);
}
void UnitSound::VoiceDamage() {
    PlayVoice(voiceDamage);
}
void UnitSound::VoiceCriticalWait() {
    PlayVoice(voiceCriticalWait);
}
void UnitSound::VoiceCritical() {
    PlayVoice(voiceCritical);
}

plat::Task<> UnitSound::Attack() {
    return Store(0, "Attack");
}
plat::Task<> UnitSound::VoAppear() {
    return Store(1, "VoAppear");
}
plat::Task<> UnitSound::VoDead() {
    return Store(2, "VoDead");
}
plat::Task<> UnitSound::VoWin() {
    return Store(3, "VoWin");
}
plat::Task<> UnitSound::VoLose() {
    return Store(4, "VoLose");
}
plat::Task<> UnitSound::VoAttack() {
    return Store(5, "VoAttack");
}
plat::Task<> UnitSound::VoDamage() {
    return Store(6, "VoDamage");
}
plat::Task<> UnitSound::VoCriticalWait() {
    return Store(7, "VoCriticalWait");
}
plat::Task<> UnitSound::VoCritical() {
    return Store(8, "VoCritical");
}

// The order must match the clip numbers that Attack to VoCritical pass to Store. OnDestroy looks
// the slots up again, so the slot fields must not change while clips are stored.
int UnitSound::SlotOf(int clip) const {
    const int slots[kClips] = {seAttack,    voiceAppear, voiceDead,         voiceWin,     voiceLose,
                               voiceAttack, voiceDamage, voiceCriticalWait, voiceCritical};
    return slots[clip];
}

// The name is taken by value because the callers return the task without awaiting it, and a
// reference to their temporary string would not outlive them.
plat::Task<> UnitSound::Store(int clip, std::string name) {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    auto loaded = co_await loader->Load<plat::AudioClip>("Sound/" + data->Sound + "/" + name);
    auto sound = SoundManager::Instance();
    const auto table = clip == kAttackClip ? SoundManager::Table::SE : SoundManager::Table::Voice;
    // A clip that found no slot is handed back at once.
    if (!sound || !sound->SetClip(table, SlotOf(clip), loaded)) {
        loader->Release(loaded);
        co_return;
    }
    stored_[clip] = std::move(loaded);
}

// Another unit or screen may have put its own clip in the slot since; that one stays.
void UnitSound::OnDestroy() {
    auto sound = SoundManager::Instance();
    for (int clip = 0; clip < kClips; ++clip) {
        if (!stored_[clip]) continue;
        const auto table = clip == kAttackClip ? SoundManager::Table::SE : SoundManager::Table::Voice;
        // Passing the clip along with the slot lets the manager tell whether the slot still holds
        // it.
        if (sound)
            sound->ReleaseClip(table, SlotOf(clip), stored_[clip]);
        else
            plat::assets::AssetSystem::Release(stored_[clip]);
        // Emptying the entry keeps a second pass from releasing the clip twice.
        stored_[clip].reset();
    }
}

/*
 * Gives one boss its sounds: works out slot numbers, loads the clips of the boss's kind into those
 * sound-manager slots, plays them by slot and hands them back at the end. Init derives the slot
 * fields from the boss's number, picks a clip list by kind and loads it in order; every clip the
 * manager accepts is also recorded in stored_. OnDestroy walks that record, so it returns just
 * what this boss put in. The play helpers only read slot numbers, so a boss whose Init has not run
 * has slots of 0 and makes no voice.
 */
#include "battle/enemy/BossSound.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "battle/enemy/BossController.h"
#include "battle/enemy/BossKind.h"
#include "data/master/ClientEnemyData.h"
#include "foundation/AssetLoader.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"

namespace {

using Slot = int BossSound::*;

// The voice fields in their fixed order: a boss's slots run from its first voice slot in this order.
constexpr std::array<Slot, 23> kVoiceFields{&BossSound::voiceAppear,
                                            &BossSound::voiceDead,
                                            &BossSound::voiceWin,
                                            &BossSound::voiceDamage,
                                            &BossSound::voiceAttack1,
                                            &BossSound::voiceAttack2,
                                            &BossSound::voiceAttack3,
                                            &BossSound::voiceAttack4,
                                            &BossSound::voiceAttack5,
                                            &BossSound::voiceAttack6,
                                            &BossSound::voiceCritical_Normal,
                                            &BossSound::voiceCritical_Super,
                                            &BossSound::voiceDeathblow,
                                            &BossSound::voiceDeathblow2,
                                            &BossSound::voiceDeathblow3,
                                            &BossSound::voiceDeathblow4,
                                            &BossSound::voiceCriticalWait,
                                            &BossSound::voiceCriticalWait2,
                                            &BossSound::voiceCriticalWait3,
                                            &BossSound::voiceCriticalWait4,
                                            &BossSound::voiceEtc1,
                                            &BossSound::voiceEtc2,
                                            &BossSound::voiceEtc3};

// First voice slot of boss numbers 1, 2 and 3. With 23 voice fields the blocks are 71 to 93, 100
// to 122 and 130 to 152, so they do not overlap. The first block can grow to 29 fields (71 to 99)
// before it runs into the second.
constexpr int kFirstVoiceSlot[] = {71, 100, 130};

// Ties a file suffix to the slot field it belongs to. The field is a member pointer, so one
// constant table serves every boss while the slot number itself is read from the boss being
// loaded.
struct Clip {
    const char* suffix;
    Slot field;
};

// The one clip that is an effect and not a voice; Init recognises it by its field and stores it in
// the SE table.
constexpr Clip kAttack{"/Attack", &BossSound::seAttack};
constexpr Clip kAppear{"/VoAppear", &BossSound::voiceAppear};
constexpr Clip kDead{"/VoDead", &BossSound::voiceDead};
constexpr Clip kWin{"/VoWin", &BossSound::voiceWin};
constexpr Clip kDamage{"/VoDamage", &BossSound::voiceDamage};
constexpr Clip kAttack1{"/VoAttack1", &BossSound::voiceAttack1};
constexpr Clip kAttack2{"/VoAttack2", &BossSound::voiceAttack2};
constexpr Clip kAttack3{"/VoAttack3", &BossSound::voiceAttack3};
constexpr Clip kAttack4{"/VoAttack4", &BossSound::voiceAttack4};
constexpr Clip kAttack5{"/VoAttack5", &BossSound::voiceAttack5};
constexpr Clip kAttack6{"/VoAttack6", &BossSound::voiceAttack6};
constexpr Clip kCritNormal{"/VoCritical_Normal", &BossSound::voiceCritical_Normal};
constexpr Clip kCritSuper{"/VoCritical_Super", &BossSound::voiceCritical_Super};
constexpr Clip kBlow{"/VoDeathblow", &BossSound::voiceDeathblow};
constexpr Clip kBlow2{"/VoDeathblow2", &BossSound::voiceDeathblow2};
constexpr Clip kBlow3{"/VoDeathblow3", &BossSound::voiceDeathblow3};
constexpr Clip kBlow4{"/VoDeathblow4", &BossSound::voiceDeathblow4};
constexpr Clip kWait{"/VoCriticalWait", &BossSound::voiceCriticalWait};
constexpr Clip kWait2{"/VoCriticalWait2", &BossSound::voiceCriticalWait2};
constexpr Clip kWait3{"/VoCriticalWait3", &BossSound::voiceCriticalWait3};
constexpr Clip kWait4{"/VoCriticalWait4", &BossSound::voiceCriticalWait4};
constexpr Clip kEtc1{"/VoEtc1", &BossSound::voiceEtc1};
constexpr Clip kEtc2{"/VoEtc2", &BossSound::voiceEtc2};
constexpr Clip kEtc3{"/VoEtc3", &BossSound::voiceEtc3};

// Each kind's clips in load order.
std::span<const Clip> ClipSet(BossKind kind) {
    // The lists are static, so the returned span stays valid after the call, also across the waits
    // in Init. Their order matters when a load fails: the clips listed before the failing one are
    // stored, the later ones are not.
    switch (kind) {
        case BossKind::NetBenkei:
            static constexpr Clip netBenkei[] = {kAttack,  kAppear,     kDead,      kWin,  kDamage, kAttack1, kAttack2,
                                                 kAttack3, kCritNormal, kCritSuper, kBlow, kWait,   kEtc1,    kEtc2};
            return netBenkei;
        case BossKind::Menhera:
            static constexpr Clip menhera[] = {kAttack,  kAppear,     kDead,      kWin,  kDamage, kAttack1, kAttack2,
                                               kAttack3, kCritNormal, kCritSuper, kWait, kBlow,   kEtc1};
            return menhera;
        case BossKind::Mount:
            static constexpr Clip mount[] = {kAttack,  kAppear,  kDead,    kWin,        kDamage,
                                             kAttack1, kAttack2, kAttack3, kCritNormal, kCritSuper,
                                             kWait,    kBlow,    kEtc1,    kEtc2,       kEtc3};
            return mount;
        case BossKind::Netabare:
            static constexpr Clip netabare[] = {kAttack,    kAppear,  kDead,    kWin,     kDamage,  kAttack1,
                                                kAttack2,   kAttack3, kAttack4, kAttack5, kAttack6, kCritNormal,
                                                kCritSuper, kBlow,    kWait,    kEtc1,    kEtc2,    kEtc3};
            return netabare;
        case BossKind::BakuhaYokoku_S:
        case BossKind::BakuhaYokoku_M:
            static constexpr Clip small[] = {kAttack, kAppear, kDead, kWin, kDamage, kAttack1, kAttack2};
            return small;
        case BossKind::BakuhaYokoku_L:
            static constexpr Clip large[] = {kAttack,  kAppear,     kDead,      kWin,  kDamage,
                                             kAttack1, kCritNormal, kCritSuper, kWait, kBlow};
            return large;
        case BossKind::ArashiKing:
            static constexpr Clip king[] = {kAttack,  kAppear,  kDead,    kWin,        kDamage,    kAttack1, kAttack2,
                                            kAttack3, kAttack4, kAttack5, kCritNormal, kCritSuper, kBlow,    kBlow2,
                                            kBlow3,   kBlow4,   kWait,    kWait2,      kWait3,     kWait4};
            return king;
        // These kinds have no clip list and fall through to the empty span, which Init takes as
        // nothing to load.
        case BossKind::KingVelmora:
        case BossKind::None:
            break;
    }
    return {};
}

}  // namespace

// Slots are assigned before the early exits, so a boss without clips still gets its own slot
// numbers. The boss reference is read only before the first wait; after that the coroutine works
// on its own locals and on self.
plat::Task<> BossSound::Init(BossController& boss, int no) {
    plat::Ref<BossSound> self(this);
    const int id = boss.BossData ? boss.BossData->EnemyID : 0;
    auto row = ClientEnemyData::Instance()->Find(id);
    enemyID_ = id;
    // For boss 2 the effect goes to slot 4, voiceAppear to 100, voiceDead to 101 and so on up to
    // voiceEtc3 at 122. A number outside 1 to 3 leaves the fields as they were, which also keeps
    // the index into kFirstVoiceSlot in range.
    if (no >= 1 && no <= 3) {
        seAttack = no + 2;
        for (size_t i = 0; i < kVoiceFields.size(); ++i)
            this->*kVoiceFields[i] = kFirstVoiceSlot[no - 1] + static_cast<int>(i);
    }
    const auto clips = ClipSet(BossKindOf(id));
    // Tested before the row, so that a kind without clips needs no enemy row, while a kind with
    // clips fails loudly when its row is missing.
    if (clips.empty()) co_return;
    if (!row) throw plat::Error("BossSound: no enemy row for boss " + std::to_string(id));
    // A row without a sound folder has no clips to load: the boss stays silent rather than failing the battle.
    if (row->Sound.empty()) {
        plat::log::Error("BossSound: boss " + std::to_string(id) + " has no sound folder");
        co_return;
    }
    const std::string folder = "Sound/" + row->Sound;
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::Error("BossSound: no asset loader");
    for (const Clip& c : clips) {
        auto clip = co_await loader->Load<plat::AudioClip>(folder + c.suffix);
        // The component can be destroyed while a clip loads; nothing of it may be touched after
        // that, so the task just ends.
        if (!self) co_return;
        const auto table = c.field == &BossSound::seAttack ? SoundManager::Table::SE : SoundManager::Table::Voice;
        const int slot = this->*c.field;
        auto sound = SoundManager::Instance();
        // A clip the manager did not take is not in stored_, so OnDestroy would never return it.
        // It is released here before the task fails.
        if (!sound || !sound->SetClip(table, slot, clip)) {
            loader->Release(clip);
            throw plat::Error("BossSound: no sound slot " + std::to_string(slot) + " for " + folder + c.suffix);
        }
        // Recorded only after the slot accepted the clip, together with the table and slot needed
        // to give it back.
        stored_.push_back(Stored{table, slot, std::move(clip)});
    }
}

// The sound manager may already be gone at shutdown; the clip references are then simply dropped.
// Clearing the list keeps a clip from being handed back twice.
void BossSound::OnDestroy() {
    auto sound = SoundManager::Instance();
    for (auto& entry : stored_) {
        if (sound) sound->ReleaseClip(entry.table, entry.slot, entry.clip);
        entry.clip.reset();
    }
    stored_.clear();
}

// A slot of 0 or less means the field was never set, and stays silent.
void BossSound::PlayVoice(int slot) {
    if (slot <= 0) return;
    if (auto sound = SoundManager::Instance()) sound->PlayVoice(slot);
}

// Effect and voice are independent: a missing effect slot does not hold back the voice, nor the
// other way round.
void BossSound::PlayAttack(int se, int voice) {
    if (auto sound = SoundManager::Instance(); sound && se > 0) sound->PlaySE(se);
    PlayVoice(voice);
}

void BossSound::VoiceAttack1() {
    PlayAttack(40, voiceAttack1);
}

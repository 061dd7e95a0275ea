/*
 * Runs a rhythm game from a JSON chart and turns hits into a combo and an effect text. Initialize
 * loads the chart, builds the note objects and hooks up the beat button; Play then starts the
 * clock, and Update launches notes and counts the ones that pass. Presses go to beat and releases
 * to beatUp, which judge the nearest open note and report to UpdateScore. Notes and NoteTimings
 * run in parallel by index, and a timing of -1 marks a note that has been judged. Initialize has
 * to finish before Update does anything.
 */
#include "battle/skills/TaviskoSkillManager.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "battle/UnitManager.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitSkillData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "inn/passives/PassiveManager.h"
#include "platform/assets/TextAsset.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/format/Format.h"
#include "platform/format/NumberParse.h"
#include "platform/input/PointerEvents.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr const char* kAtlas = "SkillIconAtlas";
constexpr int kHitSe = 17;
constexpr int kMissSe = 18;
constexpr int kHoldClip = 5;
// Milliseconds, compared strictly: a press exactly 100 ms off a hold's start is a miss, while a
// release 150 ms off its end still scores.
constexpr float kLongPressWindow = 100.0f;
constexpr float kReleaseWindow = 200.0f;

// Loading cannot go on without the loader, so its absence throws, whereas Sound below may return
// null and its callers test for that.
AssetLoader& Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    return *loader;
}

SoundManager* Sound() {
    return SoundManager::Instance().Get();
}

// A multiplier, so 1 leaves the rates unchanged when there is no passive manager.
float SkillValueRateUp() {
    auto passives = PassiveManager::Instance();
    return passives ? passives->SkillValueRateUp() : 1.0f;
}

bool Learned(int category) {
    auto passives = PassiveManager::Instance();
    return passives && passives->Get(category);
}

// Returns a reference into the parsed document, which must outlive its use. The where text names
// the place in the error, such as "note 4".
const nlohmann::json& Required(const nlohmann::json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end()) throw plat::FormatError(where + " has no \"" + key + "\"");
    return *found;
}

const std::string& RequiredText(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto& value = Required(object, key, where);
    if (!value.is_string()) throw plat::FormatError(where + " \"" + key + "\" is not a text");
    return value.get_ref<const std::string&>();
}

// Throws when the child is absent, but returns null when the child lacks the component, so callers
// that use the result at once test it.
template <class T>
plat::Ref<T> ChildComponent(const plat::Ref<plat::Transform>& t, int index) {
    if (!t || t->ChildCount() <= index) throw plat::InvalidOperationError(fmt::format("No canvas child {}", index));
    return t->GetChild(index)->GetGameObject()->GetComponent<T>();
}

plat::Ref<plat::Transform> Child(const plat::Ref<plat::Transform>& t, int index) {
    if (!t || t->ChildCount() <= index) throw plat::InvalidOperationError(fmt::format("No canvas child {}", index));
    return t->GetChild(index);
}

}  // namespace

// Notes keep the order of the chart. Update walks them by index, so they are expected in rising
// order of timing.
SkillChart SkillChart::Parse(const std::string& text) {
    // Parser exceptions are switched off; broken JSON comes back as a discarded value and is
    // reported as the same FormatError as a wrong layout.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw plat::FormatError("the chart is not a JSON object");
    SkillChart chart;
    chart.title = RequiredText(json, "title", "the chart");
    chart.bpm = plat::format::ParseInt32(RequiredText(json, "bpm", "the chart"));
    const auto& notes = Required(json, "notes", "the chart");
    if (!notes.is_array()) throw plat::FormatError("the chart's \"notes\" is not a list");
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string where = fmt::format("note {}", i);
        if (!notes[i].is_object()) throw plat::FormatError(where + " is not an object");
        Note note;
        note.type = RequiredText(notes[i], "type", where);
        const std::string& timing = RequiredText(notes[i], "timing", where);
        if (!plat::format::TryParseFloat(timing, note.timing))
            throw plat::FormatError(where + " has the timing \"" + timing + "\"");
        chart.notes.push_back(std::move(note));
    }
    return chart;
}

float TaviskoSkillManager::HoldScale(float gapMs) {
    // Whole steps of 100 ms count: a gap of 250 gives 2 steps and a scale of 0.8, which puts the
    // tail at 0.8 * -49 - 30 = -69.2. A gap that rounds to less than 100 gives scale 0 and a tail
    // at -30.
    const auto gap = static_cast<int32_t>(std::nearbyint(gapMs));  // ties to even in the default mode
    return static_cast<float>(gap / 100) * 0.4f;
}

float TaviskoSkillManager::HoldTailX(float gapMs) {
    return HoldScale(gapMs) * -49.0f - 30.0f;
}

float TaviskoSkillManager::NowMs() const {
    return static_cast<float>(plat::Time::GameMicros()) / 1000.0f;
}

plat::Task<> TaviskoSkillManager::Initialize(plat::Ref<UnitController> owner, plat::Ref<plat::Transform> t) {
    unit = owner;
    abilityData = ClientAbilityData::Instance()->Find(unit->UnitSkillData->AbilityID);
    // Loading spans many awaits, and Update must not touch half-filled lists meanwhile. The old
    // subscriptions go too, so a repeated call does not judge each press twice.
    ready_ = false;
    pressed_.Dispose();
    released_.Dispose();
    auto lane = Child(t, 1);
    BeatPoint = Child(lane, 0);
    SpawnPoint = Child(lane, 1);
    SpawnPoint->SetLocalPosition({-542.0f, -322.0f, 0.0f});
    isPlaying = false;
    GoIndex = 0;
    Distance = 6.7f;
    During = 2000.0f;
    CheckRange = 400.0f;
    BeatRange = 80.0f;
    if (Learned(231)) CheckRange = 200.0f;
    if (Learned(232)) CheckRange = 200.0f;
    CheckTimingIndex = 0;
    IsLongTap = false;
    // Creates Beats, so the pointer handlers can only be attached after it.
    co_await loadChart(t);

    plat::Ref<TaviskoSkillManager> self(this);
    if (auto pointer = Beats->GetComponent<plat::PointerEvents>()) {
        pressed_ = pointer->PointerPressed().Subscribe([self](const plat::PointerEventData&) {
            // A press during a hold is dropped, and a release counts only during one. One button
            // thus feeds both judgements without a tap's release being judged.
            if (self && self->isPlaying && !self->IsLongTap) self->beat(self->NowMs() - self->PlayTime);
        });
        released_ = pointer->PointerReleased().Subscribe([self](const plat::PointerEventData&) {
            if (!self || !self->isPlaying || !self->IsLongTap) return;
            self->beatUp(self->NowMs() - self->PlayTime);
            plat::log::Info("Point UP");
        });
    }
    ready_ = true;
}

plat::Task<> TaviskoSkillManager::loadChart(plat::Ref<plat::Transform> t) {
    // Removes the objects of an earlier load first, as the lists that refer to them are emptied
    // next.
    ReleaseNotes();
    Notes.clear();
    NoteTimings.clear();
    auto& loader = Loader();
    Don = co_await loader.Load<plat::Template>("Note");
    Pon = co_await loader.Load<plat::Template>("LongNote");
    Pon1 = co_await loader.Load<plat::Template>("LongNote1");
    Fon = co_await loader.Load<plat::Template>("NonNote");
    const auto& skill = *unit->UnitSkillData;
    Beats = co_await loader.LoadInstantiate("Beats", BeatPoint);
    auto beatImage = Beats->GetComponent<plat::Image>();
    auto beatSprite = co_await AtlasManager::Get(kAtlas, skill.BeatIcon);
    if (beatImage) beatImage->SetSprite(beatSprite);
    // The two arrays are matched by index, so a new effect needs its slot and its name at the same
    // position.
    plat::Ref<plat::ParticleSystem>* slots[] = {&GoodEff, &BadEff, &MissEff, &NonEff, &LongEff};
    const char* names[] = {"NotesHit_Good", "NotesHit_Bad", "NotesHit_Miss", "NotesHit_Non", "NotesHit_Long"};
    for (int i = 0; i < 5; ++i) {
        auto effect = co_await loader.LoadInstantiate(names[i], BeatPoint);
        effects_.push_back(effect);
        *slots[i] = effect->GetComponent<plat::ParticleSystem>();
    }
    BeatButton = Beats->GetComponent<plat::Button>();
    ComboText = ChildComponent<plat::Text>(t, 2);
    ComboImageObj = Child(t, 3)->GetGameObject();
    ScoreText = ChildComponent<plat::Text>(t, 4);
    KoukaText = ChildComponent<plat::Text>(t, 5);

    auto text = co_await loader.Load<plat::TextAsset>(skill.Arg2);
    SkillChart chart;
    // A bad chart still has to hand its text asset back, so the error is logged, the asset
    // released and the exception passed on to Initialize's caller.
    try {
        chart = SkillChart::Parse(text->Text());
    } catch (const std::exception& e) {
        loader.Release(text);
        plat::log::Error("Chart " + skill.Arg2 + " cannot be read: " + e.what());
        throw;
    }
    Title = chart.title;
    BPM = chart.bpm;
    // Three taps and one hold give a notesCount of 4 and a MaxCombo of 5. The hold is counted at
    // its end entry, not at its start.
    notesCount = 0;
    MaxCombo = 0;
    auto noteSprite = co_await AtlasManager::Get(kAtlas, skill.NoteIcon);
    auto longSprite = co_await AtlasManager::Get(kAtlas, skill.LongNoteIcon);
    for (const auto& entry : chart.notes) {
        plat::Ref<plat::GameObject> made;
        if (entry.type == "don" || entry.type == TaviskoSkillNoteController::kZig) {
            made = plat::Instantiate(*Don, SpawnPoint);
            if (auto image = made->GetComponent<plat::Image>()) image->SetSprite(noteSprite);
            ++notesCount;
            ++MaxCombo;
        } else if (entry.type == "longS") {
            made = plat::Instantiate(*Pon1, SpawnPoint);
            // Children 0 and 2 are the hold's head and tail. Child 1 between them is the bar,
            // which is stretched once the end is known.
            for (int child : {0, 2})
                if (auto image = ChildComponent<plat::Image>(made->GetTransform(), child)) image->SetSprite(longSprite);
        } else {
            // Every other type, a hold's end included, gets this object too, so that each chart
            // entry has a place in Notes.
            made = plat::Instantiate(*Fon, SpawnPoint);
        }
        auto note = made->GetComponent<TaviskoSkillNoteController>();
        if (!note) note = made->AddComponent<TaviskoSkillNoteController>();
        note->setParameter(entry.type, entry.timing);
        // A hold end sizes only the hold start right before it.
        if (entry.type == "longF") {
            ++notesCount;
            MaxCombo += 2;
            // The start must be the entry directly before its end; beat and beatUp rely on the
            // same neighbourhood through i + 1 and i - 1.
            if (!Notes.empty() && Notes.back()->Type == "longS") {
                const float gap = entry.timing - Notes.back()->Timing;
                auto hold = Notes.back()->GetTransform();
                Child(hold, 1)->SetLocalScale({HoldScale(gap), 1.0f, 1.0f});
                Child(hold, 2)->SetLocalPosition({HoldTailX(gap), 0.0f, 0.0f});
            }
        }
        // Both lists grow together for each entry, since one index is used for both.
        Notes.push_back(note);
        NoteTimings.push_back(entry.timing);
    }
    // All notes are instantiated by now, so the templates go back to the loader and the members
    // drop their share of them.
    for (auto* loaded : {&Don, &Pon, &Pon1, &Fon}) {
        loader.Release(*loaded);
        loaded->reset();
    }
    loader.Release(text);
    // Worked out once per load, because routine 3 draws a random value and a new draw per hit
    // would make the shown effect jump.
    Rate = GetRate();
}

// Arg4 has to be a number even where the plain rate is used; otherwise loading the chart fails.
float TaviskoSkillManager::GetRate() {
    const auto& skill = *unit->UnitSkillData;
    int32_t routine = 0;
    if (!plat::format::TryParseInt32(skill.Arg4, routine)) {
        plat::log::Error(fmt::format("Skill {} has the routine \"{}\"", skill.SkillID, skill.Arg4));
        throw plat::FormatError("Arg4 is not a number");
    }
    const int rarity = unit->UnitData->Rarerity;
    const float k = SkillValueRateUp();
    // Only routine 3 draws from a range. The others take the fixed value of the rarity.
    if (routine != 3) return GetRate(rarity);
    float low = 0.0f;
    const std::string* high = nullptr;
    if (rarity == 5) {
        low = skill.SR;
        high = &skill.Arg5;
    } else if (rarity == 7) {
        low = skill.SSR;
        high = &skill.Arg6;
    } else if (rarity == 3) {
        low = skill.R;
        high = &skill.Arg4;
    } else {
        return 0.0f;
    }
    // With SR 10, Arg5 20 and a multiplier of 1.1, rarity 5 draws between 11 and 22. The draw is
    // cut to one decimal by way of text, so the value used is the one that can be shown: 12.34
    // becomes 12.3.
    const float drawn = plat::Random::Range(low * k, plat::format::ParseFloat(*high) * k);
    return plat::format::ParseFloat(plat::format::Fixed(drawn, 1));
}

// Rarities 3, 5 and 7 have a column each; any other gives 0 and so an effect of 0 at every combo.
float TaviskoSkillManager::GetRate(int rarerity) {
    const auto& skill = *unit->UnitSkillData;
    const float k = SkillValueRateUp();
    if (rarerity == 7) return skill.SSR * k;
    if (rarerity == 5) return skill.SR * k;
    if (rarerity == 3) return skill.R * k;
    return 0.0f;
}

// Chart timings count from this moment. The launch and miss indices are not rewound here;
// Initialize does that.
void TaviskoSkillManager::Play() {
    if (auto units = UnitManager::Instance()) units->SkillStopEffect();
    PlayTime = NowMs();
    isPlaying = true;
}

void TaviskoSkillManager::Update() {
    if (!isPlaying || !ready_) return;
    const float now = NowMs() - PlayTime;
    const auto count = static_cast<int32_t>(Notes.size());
    // A note sets off During ms early: with 2000, the one timed at 3000 starts once the clock
    // reaches 1000. At most one note starts per frame, in chart order.
    if (GoIndex < count && Notes[GoIndex] && Notes[GoIndex]->Timing <= now + During) {
        Notes[GoIndex]->go(Distance, During);
        ++GoIndex;
    }
    // Steps over one judged note per frame, and the test below can still count the following note
    // as missed in that same frame.
    if (CheckTimingIndex < count && NoteTimings[CheckTimingIndex] == -1.0f) ++CheckTimingIndex;
    // Half of CheckRange is the grace time. With 400, a note at 3000 is missed once the clock
    // passes 3200; with 200, once it passes 3100.
    if (CheckTimingIndex < count && NoteTimings[CheckTimingIndex] != -1.0f &&
        NoteTimings[CheckTimingIndex] < now - CheckRange / 2.0f) {
        UpdateScore(TaviskoResultType::Fail);
        ++CheckTimingIndex;
    }
}

// Returns -1 and leaves distance alone when no note is open. The earlier note wins a tie: with
// notes at 1000 and 1300, a press at 1150 picks the first, at distance 150.
int TaviskoSkillManager::Nearest(float timing, float& distance) const {
    int best = -1;
    for (size_t i = 0; i < NoteTimings.size(); ++i) {
        // Leaves out the judged notes marked -1, and with them a note timed at 0.
        if (NoteTimings[i] <= 0.0f) continue;
        const float d = std::fabs(NoteTimings[i] - timing);
        if (best < 0 || d < distance) {
            best = static_cast<int>(i);
            distance = d;
        }
    }
    return best;
}

void TaviskoSkillManager::Hide(int index) {
    // Out-of-range indices are accepted because beatUp passes i - 1, which is -1 when the first
    // entry was the nearest.
    if (index < 0 || index >= static_cast<int>(Notes.size()) || !Notes[index]) return;
    Notes[index]->GetGameObject()->SetActive(false);
}

void TaviskoSkillManager::PlayFx(const plat::Ref<plat::ParticleSystem>& fx) {
    if (fx) fx->Play();
}

// For a tap note at 2000 and a CheckRange of 400, a press at 2050 is a hit, one at 2120 is a miss
// that uses the note up, and one at 2500 only plays the empty effect and leaves the note open.
void TaviskoSkillManager::beat(float timing) {
    float d = 0.0f;
    const int i = Nearest(timing, d);
    if (i < 0 || d >= CheckRange) {
        PlayFx(NonEff);
        return;
    }
    const std::string& type = Notes[i]->Type;
    const bool tap = type == "don" || type == TaviskoSkillNoteController::kZig;
    auto* sound = Sound();
    if (tap && d < BeatRange) {
        NoteTimings[i] = -1.0f;
        Hide(i);
        PlayFx(GoodEff);
        if (sound) sound->PlaySE(kHitSe);
        UpdateScore(TaviskoResultType::Good);
        return;
    }
    // Catches three cases: a tap note outside BeatRange, a hold start pressed 100 ms or more off,
    // and a nearest note of another type, such as a hold's end. Each uses the note up.
    if (type != "longS" || d >= kLongPressWindow) {
        NoteTimings[i] = -1.0f;
        Hide(i);
        PlayFx(MissEff);
        if (sound) sound->PlaySE(kMissSe);
        UpdateScore(TaviskoResultType::Fail);
        return;
    }
    // The next entry is taken as this hold's end, and the gap to it as the time the bar needs to
    // fill. A press 80 to 99 ms off still starts the hold, but the bar does not fill.
    if (d < BeatRange && i + 1 < static_cast<int>(NoteTimings.size())) {
        plat::log::Info(
            fmt::format("Timing:{}     {}", plat::format::G(NoteTimings[i]), plat::format::G(NoteTimings[i + 1])));
        auto bar = ChildComponent<plat::Image>(Notes[i]->GetTransform(), 1);
        if (bar) FillImage(bar, NoteTimings[i + 1] - NoteTimings[i]).Forget();
    }
    PlayFx(LongEff);
    if (sound) sound->PlayGachaBGM(kHoldClip);
    IsLongTap = true;
    // Marked as judged so that Update does not count it as missed and the release is not matched
    // to the start again.
    NoteTimings[i] = -1.0f;
    // Only the head disappears; the bar and tail stay visible until the release hides the whole
    // note.
    Child(Notes[i]->GetTransform(), 0)->GetGameObject()->SetActive(false);
}

void TaviskoSkillManager::beatUp(float timing) {
    float d = 0.0f;
    const int i = Nearest(timing, d);
    auto* sound = Sound();
    auto miss = [&] {
        PlayFx(MissEff);
        if (sound) sound->PlaySE(kMissSe);
        UpdateScore(TaviskoResultType::Fail);
    };
    // Whichever note is nearest is used up by the release, but only a hold's end within 200 ms
    // scores. Hiding i - 1 removes the hold that was being held.
    if (i >= 0 && d < CheckRange) {
        IsLongTap = false;
        NoteTimings[i] = -1.0f;
        Hide(i - 1);
        if (d < kReleaseWindow && Notes[i]->Type == "longF") {
            PlayFx(GoodEff);
            if (sound) sound->PlaySE(kHitSe);
            UpdateScore(TaviskoResultType::VeryGood);
        } else {
            miss();
        }
    } else if (i >= 0 && Notes[i]->Type == "longF") {
        // Let go far too early: with the end at 5000 and a CheckRange of 400, a release at 4500
        // lands here. Start and end are both hidden and it counts as a miss.
        IsLongTap = false;
        Hide(i - 1);
        Hide(i);
        miss();
    } else {
        // Nothing to judge, but the hold is over: presses count again.
        IsLongTap = false;
    }
    // Reached on every outcome, so neither the hold effect nor its looping sound outlasts the
    // press.
    if (LongEff) {
        LongEff->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    if (sound) sound->StopGachaBGM2(kHoldClip);
}

void TaviskoSkillManager::UpdateScore(TaviskoResultType result) {
    if (result != TaviskoResultType::Fail) {
        // A tap adds 1 and a hold released on time adds 2, the same weights that make up MaxCombo.
        // A Fail leaves the count as it was and does not reset it.
        ComboCount += result == TaviskoResultType::Good ? 1 : 2;
        if (ComboImageObj) ComboImageObj->SetActive(true);
        if (abilityData && KoukaText) {
            const int category = abilityData->Category;
            // The effect grows with the combo: a Rate of 2.5 at combo 4 shows 10, or 1 for
            // category 2001, which is divided by ten.
            float value = Rate * static_cast<float>(ComboCount);
            if (category == 2001) value /= 10.0f;
            auto line = EffectLine(category, result, value);
            // A category without a line leaves the text as it stands.
            if (!line.empty()) KoukaText->SetText(line);
        }
    }
    // Runs after a Fail too, but a count of 0 does not overwrite the text.
    if (ComboCount >= 1 && ComboText) ComboText->SetText(std::to_string(ComboCount));
}

// Lines about the player's own side are red and those that weaken the enemy blue. Only categories
// 1 and 10 look at the result: VeryGood gives them an uncoloured line.
std::string TaviskoSkillManager::EffectLine(int category, TaviskoResultType result, float value) {
    const bool veryGood = result == TaviskoResultType::VeryGood;
    const std::string v = plat::format::G(value);
    auto red = [&](const char* head, const char* tail) {
        return std::string(head) + "<color=red>" + v + "</color>" + tail;
    };
    auto blue = [&](const char* head, const char* tail) {
        return std::string(head) + "<color=blue>" + v + "</color>" + tail;
    };
    switch (category) {
        case 1:
            return veryGood ? "攻撃力 : " + v + "% Up" : red("攻撃力 : ", "% Up");
        case 10:
            return veryGood ? "HP : " + v + "% 回復" : red("回復 : ", "%");
        case 11:
            return red("ダメージカット : ", "%");
        case 13:
            return red("攻撃速度 : ", "% Up");
        case 19:
            return red("勝利ダメージ : ", "% Up");
        case 20:
            return red("勝利時80%の確率でダメージ : ", "% Up");
        case 22:
            return red("勝利時ダメージ : ", "% Up");
        case 141:
        case 151:
            return red("クリティカルダメージ : ", "% Up");
        case 1002:
            return blue("敵攻撃速度 : ", "% Down");
        case 1003:
            return blue("敵命中率 : ", "% Down");
        case 1101:
            return blue("敵必殺発動率 : ", "% Down");
        case 2001:
            return red("10連続Hit x ", "%");
        default:
            return {};
    }
}

plat::Task<> TaviskoSkillManager::FillImage(plat::Ref<plat::Image> img, float time) {
    co_await plat::NextFrame();
    // The note may have been destroyed during the awaited frame. The tween's callbacks test the
    // image again for the same reason.
    if (!img) co_return;
    const float seconds = time * static_cast<float>(BPM / 100) / 1000.0f;
    plat::Tweens::To([img] { return img ? img->FillAmount() : 0.0f; },
                     [img](float v) {
                         if (img) img->SetFillAmount(v);
                     },
                     0.0f, seconds)
        .SetEase(plat::Ease::Linear)
        .SetLink(img->GetGameObject());
}

// Leaves the Notes list holding references to destroyed objects, so both callers clear it right
// afterwards.
void TaviskoSkillManager::ReleaseNotes() {
    for (auto& note : Notes)
        if (note) plat::Destroy(note->GetGameObject());
    if (Beats) plat::Destroy(Beats);
    for (auto& effect : effects_)
        if (effect) plat::Destroy(effect);
    effects_.clear();
    Beats = {};
}

void TaviskoSkillManager::OnDestroy() {
    // The subscriptions go first, so that no press or release is judged against notes that are
    // being destroyed.
    pressed_.Dispose();
    released_.Dispose();
    ReleaseNotes();
    Notes.clear();
}

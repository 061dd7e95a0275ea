/*
 * Builds the skill content in code and registers it by name: canvases, notes, effects and cut-ins
 * as templates, plus a chart and a video for each sample skill. A template pairs a name with a
 * function that fills in a fresh root object. Register does the registering and hands
 * PrepareBattleScene to the battle content as a scene part, which installs the skill maker and
 * creates the shared alpha mask. The names and the order of children are a contract with the skill
 * code, which looks objects up by them.
 */
#include "battle/skills/SkillContent.h"

#include <fmt/format.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/skills/EarlierUnitSkill.h"
#include "battle/skills/SelfRemovingEffect.h"
#include "battle/skills/SkillCanvasAutoSetting.h"
#include "battle/skills/TaviskoSkillNoteController.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace {

using plat::GameObject;
using plat::Ref;

// Children are reached by index elsewhere, so the order of these calls is part of the layout:
// adding one in the middle shifts those after it.
Ref<GameObject> Child(const std::string& name, const Ref<GameObject>& parent, bool active = true) {
    auto child = GameObject::Create(name, parent->GetTransform());
    child->SetActive(active);
    return child;
}

// Under the root: 0 the video face (1 the screen, 3 the speed button), 1 the note lane (0 the beat point,
// 1 the spawn point), 2 the combo label, 3 the combo badge, 4 the score label, 5 the effect line. The
// canvas, the lane, both points and the speed button are stored hidden; the opening grows them from 0.
plat::Template SkillCanvas() {
    return {"SkillCanvas", [](Ref<GameObject> root) {
                auto canvas = root->AddComponent<plat::Canvas>();
                root->AddComponent<SkillCanvasAutoSetting>()->canvas = canvas;
                root->GetTransform()->SetLocalScale({1.0f, 0.0f, 1.0f});
                auto face = Child("Face", root);
                Child("Frame", face)->AddComponent<plat::Image>();
                // The picture and the video player share one object, since the skill code takes
                // both components from the same child.
                auto screen = Child("Screen", face);
                screen->AddComponent<plat::RawImage>();
                screen->AddComponent<plat::VideoPlayer>();
                Child("Title", face)->AddComponent<plat::Text>();
                auto speed = Child("SpeedButton", face, false);
                speed->AddComponent<plat::Image>();
                speed->AddComponent<plat::Button>();
                auto lane = Child("Lane", root, false);
                lane->GetTransform()->SetLocalScale({0.0f, 0.0f, 0.0f});
                Child("BeatPoint", lane, false)->GetTransform()->SetLocalPosition({-300.0f, -322.0f, 0.0f});
                Child("SpawnPoint", lane, false);
                Child("ComboText", root)->AddComponent<plat::Text>();
                Child("ComboImage", root, false)->AddComponent<plat::Image>();
                Child("ScoreText", root)->AddComponent<plat::Text>();
                Child("KoukaText", root)->AddComponent<plat::Text>();
                root->SetActive(false);
            }};
}

// Without the image the note is invisible but still has its controller.
plat::Template Note(std::string name, bool image) {
    return {std::move(name), [image](Ref<GameObject> root) {
                if (image) root->AddComponent<plat::Image>();
                root->AddComponent<TaviskoSkillNoteController>();
            }};
}

// Head, bar (emptied while held) and tail.
plat::Template HoldNote() {
    // The controller sits on the root and the three images below it, with the bar as child 1. The
    // bar starts full, at 1, and being a horizontal fill it can shrink along its length.
    return {"LongNote1", [](Ref<GameObject> root) {
                root->AddComponent<TaviskoSkillNoteController>();
                Child("Head", root)->AddComponent<plat::Image>();
                auto bar = Child("Bar", root)->AddComponent<plat::Image>();
                bar->SetType(plat::ImageType::Filled);
                bar->SetFillMethod(plat::FillMethod::Horizontal);
                bar->SetFillAmount(1.0f);
                Child("Tail", root)->AddComponent<plat::Image>();
            }};
}

// Carries no SelfRemovingEffect, so the object stays after its particles have ended until
// something else removes it.
plat::Template Effect(std::string name, float seconds) {
    return {std::move(name),
            [seconds](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>()->SetDuration(seconds); }};
}

plat::Template Cutin(int id) {
    return {fmt::format("Cutin_{}", id), [](Ref<GameObject> root) {
                root->AddComponent<plat::Canvas>();
                Child("Image", root)->AddComponent<plat::Image>();
                // Stored hidden, so that loading a cut-in ahead of its use shows nothing.
                root->SetActive(false);
            }};
}

// Writes the highest byte first, as MP4 requires on any machine: 1000 becomes 00 00 03 E8.
void PutBE32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The size counts its own four bytes and the four of the type, so an empty payload gives a box of
// 8. The type must have at least four characters, because exactly four are read.
std::string Box(const char* type, const std::string& payload) {
    std::string box;
    PutBE32(box, static_cast<uint32_t>(payload.size() + 8));
    box.append(type, 4);
    return box + payload;
}

}  // namespace

// Produces a file with a header and a duration but no tracks or media data. The boxes nest from
// the inside out: the mvhd payload is 100 bytes, its box 108 and the moov box around it 116; with
// 28 for ftyp and 8 for mdat the file is 152 bytes. The duration must not be negative, since it is
// stored unsigned.
std::string SkillContent::MakeMp4(int durationMs) {
    std::string ftyp;
    ftyp.append("isom", 4);
    PutBE32(ftyp, 0x200);
    ftyp.append("isomiso2mp41", 12);
    std::string mvhd(4, '\0');  // version 0, no flags
    PutBE32(mvhd, 0);           // creation
    PutBE32(mvhd, 0);           // modification
    // At 1000 units per second the duration below can be written in milliseconds as it is.
    PutBE32(mvhd, 1000);        // timescale
    PutBE32(mvhd, static_cast<uint32_t>(durationMs));
    PutBE32(mvhd, 0x00010000);           // rate 1.0
    // The length is given because the text contains a zero byte, where a plain literal would be
    // cut off.
    mvhd += std::string("\x01\x00", 2);  // volume 1.0
    mvhd += std::string(10, '\0');
    // The identity matrix. 1.0 is 0x00010000 in the 16.16 entries, but the last entry is 2.30,
    // where 1.0 is 0x40000000.
    const uint32_t matrix[] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t m : matrix) PutBE32(mvhd, m);
    mvhd += std::string(24, '\0');
    PutBE32(mvhd, 1);  // next track id
    return Box("ftyp", ftyp) + Box("moov", Box("mvhd", mvhd)) + Box("mdat", "");
}

// A short chart for the sample skills: taps, a zigzag and one hold, all before the video ends.
std::string SkillContent::SampleChart(int skillID) {
    nlohmann::ordered_json chart;
    chart["title"] = fmt::format("Sample {}", skillID);
    chart["bpm"] = "120";
    auto notes = nlohmann::ordered_json::array();
    // Timings are stored as strings, like the bpm above.
    auto add = [&](const char* type, int timing) {
        notes.push_back({{"type", type}, {"timing", std::to_string(timing)}});
    };
    // Varies the first two notes by id. Id 4 shifts by 100 and is even: two "don" at 2200 and
    // 2600. Id 5 shifts by 200 and is odd: a "don" at 2300 and a "Zig" at 2700. Even the largest
    // shift, 200, stays before the hold at 2900, so the notes remain in time order.
    const int shift = (skillID % 3) * 100;
    add("don", 2100 + shift);
    add(skillID % 2 ? "Zig" : "don", 2500 + shift);
    // Start and end of the one hold, 500 apart; the two entries belong together and must stay in
    // this order.
    add("longS", 2900);
    add("longF", 3400);
    add("don", 3700);
    chart["notes"] = notes;
    return chart.dump();
}

void SkillContent::PrepareBattleScene() {
    UnitSkill_1::InstallMaker();
    // The mask is created once; a second call finds it by name and leaves it alone.
    if (GameObject::Find(UnitSkill_1::kAlphaMask)) return;
    auto canvas = GameObject::Find(BattleManager::kBattleCanvas);
    auto mask = GameObject::Create(UnitSkill_1::kAlphaMask, canvas ? canvas->GetTransform() : Ref<plat::Transform>());
    // The image is switched off rather than the object, and the skill code turns that same
    // component off again after a use.
    mask->AddComponent<plat::Image>()->SetEnabled(false);
}

void SkillContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterResource(UnitSkill_1::kCanvas, SkillCanvas());
    EarlierUnitSkill::RegisterCanvases();
    content.RegisterTemplate(Note("Note", true));
    content.RegisterTemplate(Note("NonNote", false));
    // A bare object with no components, distinct from the "LongNote1" built by HoldNote.
    content.RegisterTemplate({"LongNote", [](Ref<GameObject>) {}});
    content.RegisterTemplate(HoldNote());
    content.RegisterTemplate({"Beats", [](Ref<GameObject> root) {
                                  root->AddComponent<plat::Image>();
                                  root->AddComponent<plat::Button>();
                                  root->AddComponent<plat::PointerEvents>();
                              }});
    for (const char* hit : {"NotesHit_Good", "NotesHit_Bad", "NotesHit_Miss", "NotesHit_Non", "NotesHit_Long"})
        content.RegisterTemplate(Effect(hit, 0.3f));
    content.RegisterTemplate({UnitSkill_1::kDropItem, [](Ref<GameObject> root) {
                                  root->AddComponent<plat::ParticleSystem>()->SetDuration(1.0f);
                                  root->AddComponent<SelfRemovingEffect>();
                              }});
    // The chain attack's ten sparks are left where they land, so each removes itself.
    content.RegisterTemplate({"UnitSkill_Enemy_ChainAttack", [](Ref<GameObject> root) {
                                  root->AddComponent<plat::ParticleSystem>()->SetDuration(0.5f);
                                  root->AddComponent<SelfRemovingEffect>();
                              }});
    for (const char* tier :
         {"UnitSkill_Unit_KelvoDefenseUp_G", "UnitSkill_Unit_DefenseUp", "UnitSkill_Unit_KelvoDefenseUp_B"})
        content.RegisterTemplate(Effect(tier, 1.0f));
    content.AddAtlasSprites("SkillIconAtlas", {"Skill_Beat", "Skill_Note", "Skill_LongNote"});
    const std::string holdClip = SoundManager::ClipPath(SoundManager::Table::GachaBGM, 5);
    // Fills a gap only: a clip already available at this path is kept. The speed sprite below
    // follows the same rule.
    if (!plat::assets::Resources::Load<plat::AudioClip>(holdClip))
        content.RegisterResource(holdClip, plat::AudioClip::Make("GachaBGM_005", 5.0f));
    const std::string speed3 = "Scene/Battle/Battle_Header_Speed3";
    if (!plat::assets::Resources::Load<plat::Sprite>(speed3))
        content.RegisterResource(speed3, plat::Sprite::Create("Battle_Header_Speed3", 96, 96));
    // Built once, as the samples all share the same bytes and length.
    const std::string video = MakeMp4(kSampleVideoMs);
    // Both ends are included. The cut-in, chart and video of a skill are tied together by the id
    // at the end of their names.
    for (int id = kFirstSample; id <= kLastSample; ++id) {
        content.RegisterTemplate(Cutin(id));
        content.RegisterText(fmt::format("SkillChart_{}", id), SampleChart(id));
        content.RegisterBytes(fmt::format("SkillVideo_{}", id), video);
    }
    // Handed over instead of called here, because the mask is to be placed under the battle
    // canvas, which belongs to the scene.
    BattleContent::AddScenePart("UnitSkills", &PrepareBattleScene);
}

#include <string>

#include "battle/skills/EarlierUnitSkill.h"
#include "battle/skills/SkillCanvasAutoSetting.h"
#include "battle/skills/SkillContent.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"

namespace {

using plat::GameObject;
using plat::Ref;

Ref<GameObject> Child(const std::string& name, const Ref<GameObject>& parent, bool active = true) {
    auto child = GameObject::Create(name, parent->GetTransform());
    child->SetActive(active);
    return child;
}

void Screen(const Ref<GameObject>& object, const std::string& video) {
    object->AddComponent<plat::RawImage>();
    auto player = object->AddComponent<plat::VideoPlayer>();
    player->SetClip(plat::VideoClip::Make(video, SkillContent::kSampleVideoMs / 1000.0));
    player->SetSource(plat::VideoSource::VideoClip);
}

// Under the root: 0 the video face, 1 the note lane (0 the beat point, 1 the spawn point), 2 to 5 the labels.
// Stored hidden; the canvases that grow into view are stored flat. The panel canvases keep their video on
// the face's child 1 and their lane hidden at scale 0, as the live canvas does.
plat::Template Canvas(const std::string& name, const EarlierUnitSkill::Member& m) {
    const bool panel = m.videoUnderFace;
    const bool grows = m.opening == EarlierUnitSkill::Opening::EffectRise || panel;
    return {name, [name, panel, grows](Ref<GameObject> root) {
                auto canvas = root->AddComponent<plat::Canvas>();
                root->AddComponent<SkillCanvasAutoSetting>()->canvas = canvas;
                if (grows) root->GetTransform()->SetLocalScale({1.0f, 0.0f, 1.0f});
                auto face = Child("Face", root);
                if (panel) {
                    Child("Frame", face)->AddComponent<plat::Image>();
                    Screen(Child("Screen", face), name);
                } else {
                    Screen(face, name);
                }
                auto lane = Child("Lane", root, !panel);
                if (panel) lane->GetTransform()->SetLocalScale({0.0f, 0.0f, 0.0f});
                Child("BeatPoint", lane, !panel)->GetTransform()->SetLocalPosition({-300.0f, -322.0f, 0.0f});
                Child("SpawnPoint", lane, !panel);
                Child("ComboText", root)->AddComponent<plat::Text>();
                Child("ComboImage", root, false)->AddComponent<plat::Image>();
                Child("ScoreText", root)->AddComponent<plat::Text>();
                Child("KoukaText", root)->AddComponent<plat::Text>();
                root->SetActive(false);
            }};
}

}  // namespace

void EarlierUnitSkill::RegisterCanvases() {
    auto& content = plat::assets::Content::Instance();
    for (const auto& m : Members()) {
        // The one named by its skill row ships under its member's name.
        const std::string path = *m.canvas ? m.canvas : std::string("TempSkill/") + m.name + "Canvas";
        content.RegisterResource(path, Canvas(path.substr(path.find('/') + 1), m));
    }
}

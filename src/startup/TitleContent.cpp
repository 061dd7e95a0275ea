/*
 * Builds the start-up scenes in code and registers them by name, so nothing is created until the
 * scene manager runs a builder. BuildTitle makes the objects, puts them into the fields of Title
 * and binds the buttons to its methods. The small helpers above it create a named child, with or
 * without a component, and set whether it starts active. Object names, child order and the active
 * state are a contract with Title, which finds its canvases by name and the parts of the
 * confirmation by index.
 */
#include "startup/TitleContent.h"

#include <string>

#include "foundation/MainCamera.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "startup/CompanyLogo.h"
#include "startup/PatchErrorPopup.h"
#include "startup/Title.h"

namespace {

using plat::GameObject;
using plat::Ref;

constexpr float kTitleAnimSeconds = 1.5f;
constexpr float kLogoStartY = 700;

Ref<GameObject> Child(const Ref<GameObject>& parent, std::string name, bool active = true) {
    auto child = GameObject::Create(std::move(name), parent->GetTransform());
    child->SetActive(active);
    return child;
}

template <class T>
Ref<T> Widget(const Ref<GameObject>& parent, std::string name, bool active = true) {
    return Child(parent, std::move(name), active)->AddComponent<T>();
}

// Created without a parent, so it stands at the top of the scene, where Title looks for it by
// name.
Ref<GameObject> MakeCanvas(std::string name) {
    auto canvas = GameObject::Create(std::move(name));
    canvas->AddComponent<plat::Canvas>();
    return canvas;
}

void BuildLogo(plat::Scene) {
    auto canvas = MakeCanvas("Canvas");
    auto logo = canvas->AddComponent<CompanyLogo>();
    logo->image = Widget<plat::Image>(canvas, "CompanyLogo");
}

// Bound through a weak handle: a click after the title has gone does nothing.
template <class F>
void Bind(const Ref<plat::Button>& button, const Ref<Title>& title, F action) {
    button->Clicked().AddListener([title, action] {
        if (title) action(*title);
    });
}

void BuildTitle(plat::Scene) {
    plat::EventSystem::CreateDefault();
    MainCamera::CreateTagged();
    auto canvas = MakeCanvas("Canvas");
    auto titleCanvas = MakeCanvas("TitleCanvas");
    auto root = GameObject::Create("Title");
    // Title uses these fields without testing them for null, beginning with the version text in
    // StartSequence, so they must be filled before its Start runs.
    auto title = root->AddComponent<Title>();

    title->animation = root->AddComponent<plat::Animation>();
    // The second name must stay the one that StartSequence passes to Play.
    title->animation->AddClip(plat::AnimationClip::Make("TitleAnim", kTitleAnimSeconds), "TitleAnim");
    title->Logo = Widget<plat::Image>(canvas, "Logo");
    // Start of the drop: StartSequence moves the logo from 700 down to 490.
    title->Logo->GetTransform()->SetLocalPosition({0, kLogoStartY, 0});
    title->_VersionText = Widget<plat::Text>(canvas, "VersionText");
    title->_IdText = Widget<plat::Text>(canvas, "IdText");
    // Inactive until TapToStart shows it; from then on the content check writes its progress here.
    title->_TapToStart = Widget<plat::Text>(canvas, "TapToStart", false);
    title->_DownloadSlider = Widget<plat::Slider>(canvas, "DownloadSlider", false);
    // PatchDownloadWait sets percentages from 0 to 100, not fractions.
    title->_DownloadSlider->SetMaxValue(100);
    title->_DownloadPerText = Widget<plat::Text>(canvas, "DownloadPerText", false);
    title->_DownloadPerText->SetText("ダウンロード中");
    title->_DownloadText = Widget<plat::Text>(canvas, "DownloadText", false);
    title->Icons = Child(canvas, "Icons");
    Bind(Widget<plat::Button>(title->Icons, "SNSButton"), title, [](Title& t) { t.SNSPopupView(); });
    Bind(Widget<plat::Button>(title->Icons, "ContactButton"), title, [](Title& t) { t.ContactPopupView(); });

    // The start button and TtoS stay hidden until the version check answers DONE; TapToStart hides
    // both again.
    title->GameStartButton = Child(titleCanvas, "GameStartButton", false);
    title->StartButton = title->GameStartButton->AddComponent<plat::Button>();
    Bind(title->StartButton, title, [](Title& t) { t.TapToStart(); });
    title->TtoS = Child(titleCanvas, "TtoS", false);
}

// The confirmation: its third child holds the size text second, its fourth child is the confirm button.
plat::Template PatchDownloadsPopUp() {
    // Counted from 0, the children are Overlay 0, Message 1, Size 2 and ConfirmButton 3, and
    // inside Size the text is child 1. CO_PatchCheck uses these numbers, so a child added in front
    // of them would shift what it finds.
    return {"PatchDownloads_PopUp", [](Ref<GameObject> root) {
                Child(root, "Overlay");
                Widget<plat::Text>(root, "Message")->SetText("追加データをダウンロードします。");
                auto size = Child(root, "Size");
                Widget<plat::Text>(size, "Label")->SetText("よろしいですか？");
                Widget<plat::Text>(size, "SizeText");
                Widget<plat::Button>(root, "ConfirmButton");
            }};
}

}  // namespace

void TitleContent::Register() {
    plat::SceneManager::Register("Logo", &BuildLogo);
    plat::SceneManager::Register("Title", &BuildTitle);
    auto& content = plat::assets::Content::Instance();
    // CO_PatchCheck loads by the same constant; without this entry it ends in the patch error
    // popup.
    content.RegisterResource(std::string(Title::kPatchDownloadsPopUp), PatchDownloadsPopUp());
    PatchErrorPopup::Register();
}

/*
 * Builds the rank-up popup's template and fills an instance of it for two ranks. Prefab creates
 * the widgets and stores them in the popup's fields; Init writes the rates of both ranks into
 * those fields, plays the voice, connects the OK button and opens the popup last, so it appears
 * with its texts in place.
 */
#include "shell/PlayerRankUp.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientPlayerExpData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"

namespace {

// General format, at most seven significant digits: 1.05 x 100 shows as 105.
std::string Percent(float value) {
    return plat::format::G(value) + "%";
}

// A text the popup does not have is skipped, and the others are still written.
void Write(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class T>
plat::Ref<T> Widget(const plat::Ref<plat::GameObject>& parent, std::string name) {
    return plat::GameObject::Create(std::move(name), parent->GetTransform())->AddComponent<T>();
}

}  // namespace

plat::Task<> PlayerRankUp::Init(int currentLevel, int afterLevel) {
    co_await PopupBase::Init({});
    Write(CurrentLevelText, std::to_string(currentLevel));
    Write(AfterLevelText, std::to_string(afterLevel));
    const auto table = ClientPlayerExpData::Instance();
    const auto& before = table->Find(currentLevel);
    const auto& after = table->Find(afterLevel);
    Write(HpBefore, Percent(before.HpRate * 100));
    Write(AttackBefore, Percent(before.AttackRate * 100));
    // The cast drops a fraction: a gauge of 12.9 would show as 12%, while the HP and attack rates
    // keep theirs.
    Write(SkillBefore, fmt::format("{}%", static_cast<int>(table->FindSkillGuage(currentLevel))));
    Write(HpAfter, Percent(after.HpRate * 100));
    Write(AttackAfter, Percent(after.AttackRate * 100));
    Write(SkillAfter, fmt::format("{}%", static_cast<int>(table->FindSkillGuage(afterLevel))));
    PlaySystemVoice(kRankUpVoice);
    if (OKButton) {
        // The listener holds a reference that it tests at the click, so a click after the popup is
        // gone does nothing. The close task is not awaited, because a listener cannot wait.
        plat::Ref<PlayerRankUp> self(this);
        OKButton->Clicked().AddListener([self] {
            if (self) self->ClosePopup(true).Forget();
        });
    }
    co_await OpenPopup();
}

plat::Template PlayerRankUp::Prefab() {
    // PlayerRankStep loads the template by this same constant, so the name has one source. The
    // function runs on the root object it is given and adds everything below it.
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<PlayerRankUp>();
                popup->Overlay = plat::GameObject::Create("Overlay", root->GetTransform());
                auto content = plat::GameObject::Create("Content", root->GetTransform());
                popup->ContentRoot = content;
                popup->CurrentLevelText = Widget<plat::Text>(content, "CurrentLevelText");
                popup->AfterLevelText = Widget<plat::Text>(content, "AfterLevelText");
                popup->HpBefore = Widget<plat::Text>(content, "HpBefore");
                popup->HpAfter = Widget<plat::Text>(content, "HpAfter");
                popup->AttackBefore = Widget<plat::Text>(content, "AttackBefore");
                popup->AttackAfter = Widget<plat::Text>(content, "AttackAfter");
                popup->SkillBefore = Widget<plat::Text>(content, "SkillBefore");
                popup->SkillAfter = Widget<plat::Text>(content, "SkillAfter");
                popup->OKButton = Widget<plat::Button>(content, "OKButton");
            }};
}

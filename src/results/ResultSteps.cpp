/*
 * Supplies the small operations that result screens are put together from: tweens for numbers and
 * bars, widget settings, sounds and the rank-up popup. No state is kept between calls, and a
 * missing widget or sound manager makes a step do nothing or return an empty value. The tweens go
 * back to the caller for further setup.
 */
#include "results/ResultSteps.h"

#include <string>
#include <utility>

#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "shell/PlayerRankUp.h"

plat::Tween ResultSteps::CountText(plat::Ref<plat::Text> text, int from, int to, float seconds) {
    // Both lambdas own this running number; the text is written from it and not parsed back.
    auto value = std::make_shared<int>(from);
    if (text) text->SetText(std::to_string(from));
    return plat::Tweens::ToInt([value] { return *value; },
                               [text, value](int v) {
                                   *value = v;
                                   if (text) text->SetText(std::to_string(v));
                               },
                               to, seconds);
}

plat::Tween ResultSteps::SlideTo(plat::Ref<plat::Slider> slider, float to, float seconds) {
    // The slide starts from the slider's own value, so no start has to be passed.
    return plat::Tweens::To([slider] { return slider ? slider->Value() : 0.0f; },
                            [slider](float v) {
                                if (slider) slider->SetValue(v);
                            },
                            to, seconds);
}

void ResultSteps::SetRange(const plat::Ref<plat::Slider>& slider, float min, float max, float value) {
    if (!slider) return;
    // The limits go first so that the value is set against the new range and not the previous one.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
}

plat::Ref<plat::Image> ResultSteps::ImageOf(const plat::Ref<plat::GameObject>& parent, int child) {
    // child counts from 0 and must not be negative: with two children, index 2 already gives an
    // empty reference.
    if (!parent || parent->GetTransform()->ChildCount() <= child) return {};
    return parent->GetTransform()->GetChild(child)->GetGameObject()->GetComponent<plat::Image>();
}

float ResultSteps::NativeWidth(const plat::Ref<plat::Image>& image) {
    if (!image) return 0.0f;
    // Resizes the image as a side effect, and must precede the width being read.
    image->SetNativeSize();
    return image->GetSprite() ? image->GetTransform()->SizeDelta().x : 0.0f;
}

void ResultSteps::PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

void ResultSteps::PlayVoice(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(index);
}

plat::Task<> ResultSteps::OpenRankUp(plat::Ref<plat::Transform> under, int current, int after) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(PlayerRankUp::kTemplate));
    const auto prefab = co_await load;
    // The screen may have closed during the load.
    if (!under) co_return;
    auto instance = plat::Instantiate(*prefab, under);
    loader->Release(prefab);
    if (auto popup = instance->GetComponent<PlayerRankUp>()) {
        // Not awaited, so this task ends once the popup is started, not when the player closes it.
        popup->Init(current, after).Forget();
    } else {
        plat::log::Error("The rank-up template carries no rank-up popup");
    }
}

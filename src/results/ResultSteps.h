#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Small steps the result screens share.
struct ResultSteps {
    ResultSteps() = delete;

    // The sprite from the atlas, awaited, into the image (when it is still there).
    static plat::Task<> Show(plat::Ref<plat::Image> image, std::string atlas, std::string sprite);
    // A text counting from one whole number to another; it shows `from` at once.
    static plat::Tween CountText(plat::Ref<plat::Text> text, int from, int to, float seconds);
    // A slider's value to a target.
    static plat::Tween SlideTo(plat::Ref<plat::Slider> slider, float to, float seconds);
    static void SetRange(const plat::Ref<plat::Slider>& slider, float min, float max, float value);
    static void SetActive(const plat::Ref<plat::GameObject>& object, bool on) {
        if (object) object->SetActive(on);
    }
    template <class Widget>
    static void SetActive(const plat::Ref<Widget>& widget, bool on) {
        if (widget) widget->GetGameObject()->SetActive(on);
    }
    // The image on a child of the object, or none.
    static plat::Ref<plat::Image> ImageOf(const plat::Ref<plat::GameObject>& parent, int child);
    // The image at its sprite's own size; its width, 0 when it has no sprite.
    static float NativeWidth(const plat::Ref<plat::Image>& image);
    static void PlaySE(int index);
    static void PlayVoice(int index);
    static const char* Word(bool flag) { return flag ? "True" : "False"; }
};

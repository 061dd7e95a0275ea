#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/base/Color.h"
#include "platform/core/Ref.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/TextTyping.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

// Tweens of widget state, beside the transform and value tweens of Tweens.h.
namespace plat::Tweens {

namespace widgets {

inline plat::Color ColorOf(const Graphic& g) {
    return g.GetColor();
}
inline void SetColorOf(Graphic& g, plat::Color c) {
    g.SetColor(c);
}
inline plat::Color ColorOf(const SpriteRenderer& r) {
    return r.GetColor();
}
inline void SetColorOf(SpriteRenderer& r, plat::Color c) {
    r.SetColor(c);
}

// The alpha of a coloured widget; its other channels stay as they are at each write.
template <class W>
Tween Alpha(Ref<W> target, float to, float duration) {
    return detail::LerpOf<float>(
        target, [](const W& w) { return ColorOf(w).a; }, [](W& w, float a) { SetColorOf(w, ColorOf(w).WithAlpha(a)); },
        to, duration);
}

template <class W>
Tween Tint(Ref<W> target, plat::Color to, float duration) {
    return detail::LerpOf<plat::Color>(
        target, [](const W& w) { return ColorOf(w); }, [](W& w, plat::Color c) { SetColorOf(w, c); }, to, duration);
}

}  // namespace widgets

// The fill amount of an image.
inline Tween Fill(Ref<Image> image, float to, float duration) {
    return detail::LerpOf<float>(
        image, [](const Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to,
        duration);
}

// Alpha: of an image or a text (any graphic), a sprite renderer or a canvas group.
inline Tween Fade(Ref<Graphic> graphic, float to, float duration) {
    return widgets::Alpha(graphic, to, duration);
}
inline Tween Fade(Ref<SpriteRenderer> renderer, float to, float duration) {
    return widgets::Alpha(renderer, to, duration);
}
inline Tween Fade(Ref<CanvasGroup> group, float to, float duration) {
    return detail::LerpOf<float>(
        group, [](const CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to,
        duration);
}

// The whole colour of an image or a text, or of a sprite renderer.
inline Tween Color(Ref<Graphic> graphic, plat::Color to, float duration) {
    return widgets::Tint(graphic, to, duration);
}
inline Tween Color(Ref<SpriteRenderer> renderer, plat::Color to, float duration) {
    return widgets::Tint(renderer, to, duration);
}

// A slider's value; every write goes through the slider's clamping.
inline Tween Value(Ref<Slider> slider, float to, float duration) {
    return detail::LerpOf<float>(
        slider, [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); }, to, duration);
}

// Types `to` over the text shown when the tween starts (see detail::TypedText).
inline Tween TypeText(Ref<Text> text, std::string to, float duration, bool richText = true) {
    return detail::PropertyOf<std::string>(
        text, [](const Text& t) { return t.GetText(); }, [](Text& t, const std::string& s) { t.SetText(s); },
        [to = std::move(to), richText](const std::string& from) {
            return std::function<std::string(float)>(
                [from, to, richText](float e) { return detail::TypedText(from, to, e, richText); });
        },
        duration);
}

}  // namespace plat::Tweens

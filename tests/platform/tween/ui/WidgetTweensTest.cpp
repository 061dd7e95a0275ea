/*
 * Checks that the tweens for widgets start from the widget's current value, pass through its own
 * clamping and stop once its object is destroyed. Most tests set start values, make linear tweens
 * of 0.4 s and play one frame to start them, then look at the values on the way or at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ui/WidgetTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class WidgetTweens : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Four widgets share this object, so destroying it takes them together; the label has its
        // own.
        auto go = GameObject::Create("Widgets");
        image = go->AddComponent<Image>();
        group = go->AddComponent<CanvasGroup>();
        renderer = go->AddComponent<SpriteRenderer>();
        slider = go->AddComponent<Slider>();
        text = GameObject::Create("Label")->AddComponent<Text>();
    }
    // Linear tweens of 0.4 s, 10 ms frames: the start frame, then `ms` of play.
    void Play(int ms) { Frame(ms / 10); }
    Ref<Image> image;
    Ref<CanvasGroup> group;
    Ref<SpriteRenderer> renderer;
    Ref<Slider> slider;
    Ref<Text> text;
};

TEST_F(WidgetTweens, FillFadeColourAndSliderValuesMoveFromTheirStartAndEndExactly) {
    image->SetFillAmount(1);
    image->SetColor({1, 0.5f, 0.25f, 1});
    group->SetAlpha(0);
    renderer->SetColor({0, 0, 0, 1});
    text->SetColor({1, 1, 1, 0});
    slider->SetMaxValue(10);
    slider->SetValue(2);
    // The loop copies handles, but a copy refers to the same tween, so SetEase takes effect on the
    // one that plays. The fill and the fade run on one image together without disturbing each
    // other.
    for (auto t : {Tweens::Fill(image, 0, 0.4f), Tweens::Fade(image, 0.2f, 0.4f), Tweens::Fade(group, 1, 0.4f),
                   Tweens::Color(renderer, plat::Color{1, 1, 0, 0}, 0.4f), Tweens::Fade(text, 1, 0.4f),
                   Tweens::Value(slider, 6, 0.4f)})
        t.SetEase(Ease::Linear);
    Frame();
    Play(200);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(image->GetColor(), (plat::Color{1, 0.5f, 0.25f, 0.6f})) << "a fade moves the alpha alone";
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_EQ(renderer->GetColor(), (plat::Color{0.5f, 0.5f, 0, 0.5f}));
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    Play(200);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_EQ(image->GetColor().a, 0.2f);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(renderer->GetColor(), (plat::Color{1, 1, 0, 0}));
    EXPECT_EQ(slider->Value(), 6.0f);
}

TEST_F(WidgetTweens, ASliderTweenGoesThroughTheSlidersClamping) {
    slider->SetMaxValue(5);
    // The target of 8 lies past the maximum of 5, so the slider must end on 5.
    Tweens::Value(slider, 8, 0.4f).SetEase(Ease::Linear);
    Frame();
    Play(400);
    EXPECT_EQ(slider->Value(), 5.0f);
}

TEST_F(WidgetTweens, TypeTextShowsTheTypedPartOverTheOldTextAndEndsOnTheTarget) {
    text->SetText("12345678");
    auto t = Tweens::TypeText(text, "<b>勝負</b>だ！", 0.4f).SetEase(Ease::Linear);
    Frame();
    EXPECT_EQ(text->GetText(), "<b>12345678") << "the leading tag, then the old text";
    // A quarter of the way shows one of the four target characters in place of the first old one;
    // tags are not counted. At the end the old text still left over, 5678, is gone.
    Play(100);
    EXPECT_EQ(text->GetText(), "<b>勝2345678");
    Play(100);
    EXPECT_EQ(text->GetText(), "<b>勝負</b>345678");
    Play(200);
    EXPECT_EQ(text->GetText(), "<b>勝負</b>だ！");
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(WidgetTweens, AWidgetTweenStopsWhenTheWidgetIsDestroyed) {
    auto t = Tweens::Fill(image, 0, 0.4f);
    Frame(5);
    float fill = image->FillAmount();
    // Kept so that the fill can still be read after the destroy.
    auto dead = image.Lock();
    Destroy(image->GetGameObject());
    Frame(50);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(dead->FillAmount(), fill);
}

}  // namespace

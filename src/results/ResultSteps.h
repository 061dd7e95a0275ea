#pragma once

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Small steps the result screens share.
struct ResultSteps {
    ResultSteps() = delete;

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

    // Runs one presentation step; a fault is logged and stops the showing, never the storing.
    template <class Step>
    static plat::Task<bool> Presented(bool showing, const char* what, Step step) {
        if (!showing) co_return false;
        try {
            co_await step();
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("The result presentation failed at {}: {}", what, e.what()));
            co_return false;
        }
        co_return true;
    }
    // The rank-up popup, loaded through the asset loader under the screen and started without waiting.
    static plat::Task<> OpenRankUp(plat::Ref<plat::Transform> under, int current, int after);

    // A new child object of the parent.
    static plat::Ref<plat::GameObject> Child(const plat::Ref<plat::GameObject>& parent, std::string name) {
        return plat::GameObject::Create(std::move(name), parent->GetTransform());
    }
    static plat::Ref<plat::GameObject> Hidden(const plat::Ref<plat::GameObject>& parent, std::string name) {
        auto object = Child(parent, std::move(name));
        object->SetActive(false);
        return object;
    }
    // The frame both result templates open with: the three unit slots with their bars and arrows, the coin
    // box and the hidden rare exp and coin banners.
    template <class Popup>
    static plat::Ref<plat::GameObject> BuildFrame(const plat::Ref<plat::GameObject>& root, Popup& popup) {
        auto frame = Child(root, "ResultFrame");
        for (int i = 0; i < 3; ++i) {
            auto unit = Child(frame, fmt::format("DeckUnit{}", i + 1));
            auto& slot = popup.Slots[i];
            slot.Frame = Child(unit, "Frame")->template AddComponent<plat::Image>();
            slot.Image = Child(unit, "Image")->template AddComponent<plat::Image>();
            slot.AttributeFrame = Child(unit, "AttributeFrame")->template AddComponent<plat::Image>();
            slot.Attribute = Child(unit, "Attribute")->template AddComponent<plat::Image>();
            slot.Level = Child(unit, "Level")->template AddComponent<plat::Text>();
            slot.Exp = Child(unit, "Exp")->template AddComponent<plat::Text>();
            slot.Slider = Child(unit, "ExpSlider")->template AddComponent<plat::Slider>();
            (i == 0   ? popup.Unit1UpIcon
             : i == 1 ? popup.Unit2UpIcon
                      : popup.Unit3UpIcon) = Hidden(unit, "UpIcon")->template AddComponent<plat::Image>();
        }
        auto coins = Child(frame, "CoinBox");
        popup.CoinText = Child(coins, "CoinText")->template AddComponent<plat::Text>();
        popup.CoinText->SetText("0");
        popup.MoneyUpIcon = Hidden(coins, "MoneyUpIcon")->template AddComponent<plat::Image>();
        popup.RareExpMark = Hidden(frame, "RareExpMark");
        popup.RareExpFrame = Hidden(frame, "RareExpFrame");
        popup.RareExpText = Hidden(frame, "RareExpText")->template AddComponent<plat::Text>();
        popup.RareMoneyMark = Hidden(frame, "RareMoneyMark");
        popup.RareMoneyFrame = Hidden(frame, "RareMoneyFrame");
        popup.RareMoneyText = Hidden(frame, "RareMoneyText")->template AddComponent<plat::Text>();
        return frame;
    }
};

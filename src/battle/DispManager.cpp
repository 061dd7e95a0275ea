/*
 * Shows battle messages in two ways: lines pile up in the log, while the typed form of Speech
 * replaces the two speech lines.
 */
#include "battle/DispManager.h"

#include <cmath>

#include "foundation/TweenExt.h"
#include "platform/async/Delay.h"
#include "platform/tween/ui/WidgetTweens.h"

void DispManager::Start() {
    if (SpeechText1) SpeechText1->SetText("");
    strings.ObserveAdd()
        .Subscribe([this](const plat::CollectionAddEvent<std::string>& e) { Append(e.Value); })
        .AddTo(this);
}

// The full text is written at once, so the line shows untyped.
void DispManager::Append(const std::string& line) {
    if (LogText) LogText->SetText(LogText->GetText() + line + "\n");
}

plat::Task<> DispManager::Speech(std::string text1, float time) {
    // Goes straight to the log text, so this line does not become an entry in strings.
    Append(text1);
    // Rounds up so the wait is not cut short: 0.0015 s becomes 2 ms.
    co_await plat::Delay(static_cast<int>(std::ceil(time * 1000.0f)));
}

plat::Task<> DispManager::Speech(std::string text1, std::string text2, SpeechType type) {
    Clear();
    if (type != SpeechType::Normal) co_return;
    // Awaited, so the second line appears after the first has finished typing.
    if (SpeechText1) co_await TweenExt::GetAwaiter(plat::Tweens::TypeText(SpeechText1, text1, 0.3f, true));
    if (SpeechText2) SpeechText2->SetText(text2);
}

void DispManager::Clear() {
    if (SpeechText1) SpeechText1->SetText("");
    if (SpeechText2) SpeechText2->SetText("");
}

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The communication-error dialog: hidden at scale 0, shown at scale 1, alive from the start of the scene
// that holds ErrorManager to the end of the process.
class ErrorNetwork : public SingletonManager<ErrorNetwork> {
  public:
    static constexpr std::string_view kResourcePath = "Scene/BreltPrefab/Error_Communication";
    static constexpr float kOpenSeconds = 0.2f;

    plat::Ref<plat::Button> RetryButton;
    plat::Ref<plat::Button> EndButton;
    plat::Ref<plat::Text> TitleText;
    plat::Ref<plat::Text> DetailText;

    // Opens the dialog for -1018 (connect again?) and 99 (a general error that ends the application);
    // any other code leaves it as it is.
    void Init(std::int16_t result);
    // Each opening replaces the button actions of the one before. Without a retry action the retry button
    // does nothing; without an end action the end button hides the dialog at once.
    void Show(std::string title, std::string detail, std::function<void()> retry = {}, std::function<void()> end = {});
    // A failure after which the screen cannot go on: "通信エラー" with the detail, no retry, and an end button
    // that hides the dialog and loads "Title", from where the game starts over.
    void ShowBackToTitle(std::string detail);

    // "Error_Communication": this component on a canvas drawn above the screens, at scale 0, with its
    // "TitleText", "DetailText", "RetryButton" and "EndButton".
    static plat::Template Prefab();
    // Puts the template among the built-in resources at kResourcePath.
    static void RegisterResource();

  protected:
    void Start() override;

  private:
    void Hide();

    plat::Tween opening_;
};

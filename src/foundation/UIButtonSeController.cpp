/*
 * Listens to the button on its own object and plays the sound chosen by SeType. SeType is read at
 * each click, so a change takes effect at the next one. Decision and cancel go out as system
 * voices, the arrow as an effect.
 */
#include "foundation/UIButtonSeController.h"

#include "foundation/SoundManager.h"
#include "platform/ui/Button.h"

void UIButtonSeController::Start() {
    if (auto button = GetComponent<plat::Button>())
        button->Clicked().AddListener(plat::Ref<UIButtonSeController>(this), &UIButtonSeController::OnClick);
}

void UIButtonSeController::OnClick() {
    switch (SeType) {
        case Type::SE_Decision:
            PlayDecisionSE();
            break;
        case Type::SE_Cancel:
            PlayCancelSE();
            break;
        case Type::SE_ArrowSelect:
            PlayArrowSelectSE();
            break;
        // SE_None and unlisted values stay silent.
        default:
            break;
    }
}

void UIButtonSeController::PlayDecisionSE() {
    SoundManager::Instance()->PlaySystemVoice(SE_POPUP_DECISION);
}

void UIButtonSeController::PlayCancelSE() {
    SoundManager::Instance()->PlaySystemVoice(SE_POPUP_CANCEL);
}

void UIButtonSeController::PlayArrowSelectSE() {
    SoundManager::Instance()->PlaySE(SE_ARROW_SELECT);
}

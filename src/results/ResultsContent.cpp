#include "results/ResultsContent.h"

#include <string>

#include "platform/assets/Content.h"
#include "results/BattleGameOverPopup.h"
#include "results/BattleMenuPopUp.h"
#include "results/DropItem.h"
#include "results/ResultPopup1.h"
#include "results/ResultPopup1_Daily.h"

void ResultsContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(ResultPopupBase::kTemplate), ResultPopup1::Prefab());
    content.RegisterTemplate(std::string(DailyResultPopupBase::kTemplate), ResultPopup1_Daily::Prefab());
    content.RegisterTemplate(std::string(GameOverPopupBase::kTemplate), BattleGameOverPopup::Prefab());
    content.RegisterTemplate(std::string(BattleMenuPopupBase::kTemplate), BattleMenuPopUp::Prefab());
    content.RegisterTemplate(std::string(BattleMenuPopUp::kRetire), BattleMenuPopUp::RetirePrefab());
    content.RegisterTemplate(std::string(DropItemBase::kTemplate), DropItem::Prefab());
}

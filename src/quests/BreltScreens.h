#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"

// Early screen scripts that scenes may still carry; nothing else refers to them.
namespace brelt {

struct CharacterData {
    int No = 0;
};

class CharacterPicture : public plat::Component {
  public:
    plat::Ref<plat::Text> pictureText;
    void ChData(const CharacterData& data) {
        if (pictureText) pictureText->SetText(std::to_string(data.No));
    }
};

class ClickStageButton {};

// Panels shown and hidden in pairs by their toggles.
class HomeDeck : public plat::Component {
  public:
    plat::Ref<plat::GameObject> putPanel, manualPanel, skillPanel;
    void SelectPutTabToggle();
    void SelectManualTabToggle();
    void SelectSkillToggle();
    void SelectGrowToggle();
};

class StageTabToggle : public plat::Component {
  public:
    plat::Ref<plat::GameObject> MainPanel, SpecialPanel;
    void MainSelectToggle();
    void SpecialSelectToggle();
};

// Lists that fill themselves with copies of one element at their scene's start.
class PictureBookList : public plat::Component {
  public:
    std::shared_ptr<plat::Template> element;
    std::vector<std::string> pictureList;

  protected:
    void Start() override;
};

class QuestList : public plat::Component {
  public:
    std::shared_ptr<plat::Template> element;
    std::vector<std::string> questList;

  protected:
    void Start() override;
};

class QuestPopupDeck : public plat::Component {
  public:
    std::shared_ptr<plat::Template> element;

  protected:
    void Start() override;
};

class StageListTest : public plat::Component {
  public:
    std::vector<std::string> stageList;

  protected:
    void Start() override;
};

class WeaponList : public plat::Component {
  public:
    std::shared_ptr<plat::Template> element;
    std::vector<std::string> weaponList;
};

}  // namespace brelt

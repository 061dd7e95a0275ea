#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A tutorial of pictures turned by its page button: each press shows the next sprite of its atlas, the last
// one with the caption "閉じる", and the press after the last ends it.
class PictureTutorial : public plat::Component {
  public:
    static constexpr std::string_view kClose = "閉じる";

    std::int32_t BattleNo = 0;  // presses handled
    plat::Ref<plat::Image> image;
    plat::Ref<plat::Text> BtnText;

    // The page button's handler. The count goes up before the sprite is awaited, so a press during the
    // load counts as the next one.
    plat::Task<> BattleBtn();

  protected:
    virtual std::string_view Atlas() const = 0;
    virtual std::vector<std::string> Sprites() const = 0;
    // Ends the tutorial; destroys the object.
    virtual plat::Task<> End() = 0;

    static std::vector<std::string> Numbered(std::string_view stem, int count);
};

// The first battle (stage 1 before its clear): the battle goes on to Play.
class TutorialBattle : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialBattleAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_Battle", 3); }
    plat::Task<> End() override;
};

// The elements (stage 19 before its clear): the boss battle's usual start.
class TutorialAttribute : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialAttributeAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_Attribute", 2); }
    plat::Task<> End() override;
};

// The enemy roulette (stage 10 before its clear): Play, the frozen unit and trainer moving again.
class TutorialRoulette : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialERouletteAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_ERoulette", 1); }
    plat::Task<> End() override;
};

// The inn's training, until "TutorialHouse1" is set.
class TutorialHouse : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialHouseAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_House", 5); }
    plat::Task<> End() override;
};

// The passive tree, until "TutorialPassive1" is set.
class TutorialPassive : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialPassiveAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_Passive", 3); }
    plat::Task<> End() override;
};

// The ticket exchange, shown by the party tutorial; its end hands back to that tutorial's inn hint.
class TutorialTicketExchange : public PictureTutorial {
  protected:
    std::string_view Atlas() const override { return "TutorialTicketExchangeAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_TicketExchange", 1); }
    plat::Task<> End() override;
};

// The weapon hint (it borrows the inn's second picture); its end runs what its creator gave it.
class TutorialWeapon : public PictureTutorial {
  public:
    std::function<void()> TutorialHenseiPhase9;

  protected:
    std::string_view Atlas() const override { return "TutorialHouseAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_House", 1); }
    plat::Task<> End() override;
};

/*
 * Steps a tutorial through its pictures and leaves the ending to each subclass. BattleBtn shows
 * one more picture per press, and the press after the last one awaits End. Some endings close
 * through TutorialPages, some write a flag before destroying the object, and others destroy it and
 * pass control to a further tutorial step.
 */
#include "tutorial/PictureTutorial.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "battle/TutorialPages.h"
#include "foundation/AtlasManager.h"
#include "platform/core/GameObject.h"
#include "tutorial/TutorialHensei.h"
#include "tutorial/TutorialSteps.h"

namespace {

plat::Task<> Flag(plat::Ref<plat::GameObject> object, std::string flag) {
    tutorial::SetPanel(true);
    auto write = tutorial::WriteFlag(std::move(flag));
    co_await write;
    tutorial::SetPanel(false);
    // Destroyed after the write has finished, and checked because the object can disappear during
    // the await.
    if (object) plat::Destroy(object);
}

}  // namespace

std::vector<std::string> PictureTutorial::Numbered(std::string_view stem, int count) {
    std::vector<std::string> names;
    // The number runs one ahead of k: stem "A" with count 3 gives A02, A03 and A04.
    for (int k = 1; k <= count; ++k) names.push_back(fmt::format("{}{:02}", stem, k + 1));
    return names;
}

plat::Task<> PictureTutorial::BattleBtn() {
    const plat::Ref<PictureTutorial> self(this);
    const auto sprites = Sprites();
    const int n = static_cast<int>(sprites.size());
    if (BattleNo >= n) {
        auto end = End();
        co_await end;
        co_return;
    }
    // Counted before the await, so a press during loading moves on to the next picture. With two
    // sprites, the first two presses show sprites[0] and sprites[1], and the third ends.
    const int k = ++BattleNo;
    try {
        auto get = AtlasManager::Get(std::string(Atlas()), sprites[k - 1]);
        auto sprite = co_await get;
        if (self && image) image->SetSprite(sprite);
    } catch (const std::exception&) {
        // The loader has logged the address; the count stands, so the next press goes on.
    }
    // The caption changes with the last picture, not before it shows.
    if (self && k == n && BtnText) BtnText->SetText(std::string(kClose));
}

plat::Task<> TutorialBattle::End() {
    TutorialPages::CloseBattle(GetGameObject());
    co_return;
}

plat::Task<> TutorialAttribute::End() {
    TutorialPages::CloseAttribute(GetGameObject());
    co_return;
}

plat::Task<> TutorialRoulette::End() {
    TutorialPages::CloseRoulette(GetGameObject());
    co_return;
}

plat::Task<> TutorialHouse::End() {
    return Flag(GetGameObject(), "TutorialHouse1");
}

plat::Task<> TutorialPassive::End() {
    return Flag(GetGameObject(), "TutorialPassive1");
}

plat::Task<> TutorialTicketExchange::End() {
    plat::Destroy(GetGameObject());
    if (auto hensei = plat::GameObject::Find(TutorialHensei::kCloneName)) {
        if (auto chain = hensei->GetComponent<TutorialHensei>()) chain->Phase14();
    }
    co_return;
}

plat::Task<> TutorialWeapon::End() {
    // Copied to a local first, so the call after Destroy does not depend on this object; an empty
    // callback is skipped.
    auto next = TutorialHenseiPhase9;
    plat::Destroy(GetGameObject());
    if (next) next();
    co_return;
}

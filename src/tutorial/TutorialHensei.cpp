/*
 * Runs the formation tutorial as a chain of taps. A phase typically attaches its action to the
 * shared `handler`; the tap hides one highlight, shows or moves the next, drives the real screens
 * through UIManager and HenseiManager, sets the navigator's line and calls the following phase.
 * Where a screen needs time, a coroutine takes over, and one that goes on using the component
 * holds a Ref to it and tests that after the wait. A missing unit or weapon is logged and the
 * chain moves on, so it can still reach its progress flag.
 */
#include "tutorial/TutorialHensei.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AssetLoader.h"
#include "party/HenseiAwakening.h"
#include "party/HenseiManager.h"
#include "party/HenseiWeaponIcon.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/ui/Mask.h"
#include "shell/UIManager.h"
#include "tutorial/PictureTutorial.h"

namespace {

plat::Ref<UIManager> Ui() {
    return UIManager::Instance();
}

int Rarity(int unitID) {
    const auto units = ClientUnitData::Instance();
    const auto row = units ? units->Find(unitID) : nullptr;
    // 0 stands for no master table or no row; it never equals 5, so FirstSR passes over such a
    // unit.
    return row ? row->Rarerity : 0;
}

// The first held unit of rarity 5 (an SR), which need not be the drawn one.
std::shared_ptr<UnitData> FirstSR() {
    for (const auto& unit : UserManager::Units)
        if (unit && Rarity(unit->UnitID) == 5) return unit;
    return nullptr;
}

void SetMask(const plat::Ref<plat::GameObject>& viewport, bool on) {
    if (!viewport) return;
    if (auto mask = viewport->GetComponent<plat::Mask>()) mask->SetEnabled(on);
}

void Enable(const plat::Ref<plat::Image>& image, bool on) {
    if (image) image->SetEnabled(on);
}

plat::Ref<plat::GameObject> ListViewport() {
    auto list = plat::GameObject::Find("UnitList");
    if (!list) return {};
    auto viewport = list->GetTransform()->Find(TutorialHensei::kUnitListViewport);
    return viewport ? viewport->GetGameObject() : plat::Ref<plat::GameObject>();
}

}  // namespace

// Overlay is touched only on request: with withOverlay false it keeps whatever state it had, as at
// the tap of Phase1, where the navigator goes but the overlay is left alone.
void TutorialHensei::Navigator(bool shown, bool withOverlay) {
    tutorial::Show(Olbrin, shown);
    tutorial::Show(MessageFrame, shown);
    tutorial::Show(MessageObj, shown);
    if (withOverlay) tutorial::Show(Overlay, shown);
}

void TutorialHensei::Say(std::string_view text) {
    if (Message) Message->SetText(std::string(text));
}

// Read from the master row of the drawn unit; 0 means it was not found, and Phase2 then leaves
// Mask4 where it stands.
int TutorialHensei::Element() const {
    const auto units = ClientUnitData::Instance();
    const auto row = units ? units->Find(UserManager::TutorialUnitID) : nullptr;
    return row ? row->Element : 0;
}

void TutorialHensei::Phase1() {
    Say("せっかく強そうなキャラクターを\n手に入れたんだから使いましょ");
    handler.Attach(tapGestureHensei, [this] {
        Navigator(false);
        tutorial::Show(Mask1, false);
        tutorial::Show(Mask3, true);
        if (auto ui = Ui()) ui->Hensei().Forget();
        Phase2();
    });
}

void TutorialHensei::Phase2() {
    handler.Attach(tapGestureUnits, [this] {
        tutorial::Show(Mask3, false);
        tutorial::Show(Mask4, true);
        const int element = Element();
        // Puts the highlight on one of three places 220 apart: element 1 gives x = -220, 2 gives 0
        // and 3 gives 220. Any other value, such as the 0 of a missing row, leaves it unmoved.
        if (element >= 1 && element <= 3) tutorial::Move(Mask4, -220.0f + 220.0f * (element - 1), 334.2f);
        Navigator(true);
        Say("ここでバトルに出すキャラクターを\n変更できるの");
        if (auto ui = Ui()) ui->Party(UIManager::QuestType::None).Forget();
        Phase3();
    });
}

void TutorialHensei::Phase3() {
    handler.Attach(tapGesturePartyUnit, [this] {
        if (auto ui = Ui()) ui->PartyUnit(Element()).Forget();
        Say("早速ガチャで手に入れた\nキャラクターと交代しましょ");
        tutorial::Move(Mask4, -191.67f, 160.8f);
        // Switched off for the next pick alone; Phase4 switches it on again at its tap, whether or
        // not the drawn unit was found.
        if (auto hensei = HenseiManager::Instance()) Enable(hensei->UnitMask, false);
        Phase4();
    });
}

void TutorialHensei::Phase4() {
    handler.Attach(tapGesturePartyUnit, [this] {
        std::shared_ptr<UnitData> drawn;
        // HenseiManager selects by UnitSN, while the tutorial knows only the unit ID, so the first
        // held unit with that ID supplies it. With duplicates, the earliest in the list is taken.
        for (const auto& unit : UserManager::Units)
            if (unit && unit->UnitID == UserManager::TutorialUnitID) {
                drawn = unit;
                break;
            }
        auto hensei = HenseiManager::Instance();
        // With no such unit only the swap is left out; the masks, the line and Phase5 follow all
        // the same, so the player is not stuck here.
        if (!drawn) {
            plat::log::Error(fmt::format("TutorialHensei: the drawn unit {} is not held; the party stays as it is",
                                         UserManager::TutorialUnitID));
        } else if (hensei) {
            hensei->TutorialHenseiUnitSelect(drawn->UnitSN).Forget();
        }
        tutorial::Show(Mask4, false);
        if (hensei) Enable(hensei->UnitMask, true);
        Say("これでキャラクターの変更は完了よ");
        Phase5();
    });
}

void TutorialHensei::Phase5() {
    handler.Attach(tapGesture, [this] {
        if (auto ui = Ui()) ui->Party(UIManager::QuestType::None).Forget();
        tutorial::Show(Mask4, true);
        tutorial::Move(Mask4, -214.19f, 177.6f);
        Say("そういえばさっきの指導で\n装備を渡してたわね");
        Phase6();
    });
}

void TutorialHensei::Phase6() {
    handler.Attach(tapGesturePartyUnit, [this] {
        if (auto ui = Ui()) ui->PartyWeapon(1).Forget();
        tutorial::Move(Mask4, -191.67f, 205.0f);
        Say("ありがたく使いなさい");
        if (auto hensei = HenseiManager::Instance()) {
            Enable(hensei->WeaponMask, false);
            tutorial::Show(hensei->WeaponRemove, false);
        }
        Phase7();
    });
}

void TutorialHensei::Phase7() {
    handler.Attach(tapGesturePartyUnit, [this] {
        auto hensei = HenseiManager::Instance();
        plat::Ref<HenseiWeaponIcon> icon;
        // Takes the first held weapon and looks up its icon by WeaponSN. The icon stays empty if
        // there is no manager, no weapon, an empty first entry or no icon under that key; all four
        // take the same way out below.
        if (hensei && !UserManager::Weapons.empty() && UserManager::Weapons[0]) {
            const auto it = hensei->weaponDic.find(UserManager::Weapons[0]->WeaponSN);
            if (it != hensei->weaponDic.end()) icon = it->second;
        }
        tutorial::Show(Mask4, false);
        Navigator(false);
        if (hensei) Enable(hensei->WeaponMask, true);
        if (!icon) {
            // Without a weapon there is nothing to equip: on to the catalog.
            plat::log::Error("TutorialHensei: no weapon in the weapon list; the weapon step is left out");
            // Mask7 and Phase9 are also what Phase8 ends with, so the chain joins up again here.
            tutorial::Show(Mask7, true);
            Phase9();
            return;
        }
        // A set icon implies a manager, since it could only come out of weaponDic, so hensei needs
        // no second test.
        hensei->HenseiWeaponSelect_2(icon).Forget();
        tutorial::Show(Mask6, true);
        Phase8();
    });
}

void TutorialHensei::Phase8() {
    handler.Attach(tapGestureWeapon, [this] {
        if (auto hensei = HenseiManager::Instance()) hensei->HenseiWeaponChange(hensei->_weaponSN).Forget();
        tutorial::Show(Mask6, false);
        tutorial::Show(Mask7, true);
        Phase9();
    });
}

void TutorialHensei::Phase8_1() {
    Navigator(false, true);
    WeaponPages().Forget();
}

plat::Task<> TutorialHensei::WeaponPages() {
    // Held by the coroutine and later by the page's callback; both test it before they use the
    // component.
    const plat::Ref<TutorialHensei> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto place = loader->LoadInstantiate(std::string(kTutorialWeapon), tutorial::PageRoot());
        auto object = co_await place;
        auto weapon = object ? object->GetComponent<TutorialWeapon>() : plat::Ref<TutorialWeapon>();
        if (weapon && self)
            weapon->TutorialHenseiPhase9 = [self] {
                if (self) self->Phase8_2();
            };
    } catch (const std::exception& e) {
        // A std::exception from the load is logged here, because Forget in Phase8_1 leaves no
        // caller to receive it.
        plat::log::Error(fmt::format("TutorialHensei: the weapon hint did not open: {}", e.what()));
    }
}

void TutorialHensei::Phase8_2() {
    InnHint();
}

void TutorialHensei::Phase9() {
    handler.Attach(tapGestureHensei_2, [this] {
        tutorial::Show(Mask7, false);
        tutorial::Show(Mask8, true);
        if (auto ui = Ui()) ui->Hensei().Forget();
        tutorial::Move(Olbrin, -190.0f, -420.0f);
        tutorial::Move(MessageFrame, 0.0f, -240.0f);
        tutorial::Move(MessageObj, 0.0f, -220.0f);
        Navigator(true, true);
        Say("次にキャラクターを強化するとっておきを伝授するわ");
        Phase10();
    });
}

void TutorialHensei::Phase10() {
    handler.Attach(tapGestureUnitList, [this] { CatalogStep().Forget(); });
}

plat::Task<> TutorialHensei::CatalogStep() {
    const plat::Ref<TutorialHensei> self(this);
    tutorial::Show(Mask8, false);
    tutorial::Show(Mask9, true);
    if (auto ui = Ui()) ui->UnitCatalog().Forget();
    co_await plat::Delay(500);
    if (!self) co_return;
    const auto sr = FirstSR();
    if (!sr) {
        // Nothing to awaken: the awakening steps are left out rather than waiting for good.
        plat::log::Error("TutorialHensei: no unit of rarity 5 is held; the awakening is left out");
        tutorial::Show(Mask9, false);
        Navigator(false, true);
        Phase13();
        co_return;
    }
    if (auto hensei = HenseiManager::Instance()) {
        auto set = hensei->UnitCatalogSet(sr);
        co_await set;
        if (!self) co_return;
    }
    Say("その名も覚醒。チケットを使ってキャラクターを強化することができるわ");
    Phase11();
}

void TutorialHensei::Phase11() {
    handler.Attach(tapGestureAwakening, [this] {
        tutorial::Show(Mask9, false);
        Navigator(false, true);
        if (auto hensei = HenseiManager::Instance()) hensei->UnitCatalogAwakening();
        Phase12();
    });
}

void TutorialHensei::Phase12() {
    AwakeningWait().Forget();
}

plat::Task<> TutorialHensei::AwakeningWait() {
    const plat::Ref<TutorialHensei> self(this);
    // Off during the awakening step; AwakeningDone switches it back on.
    SetMask(ListViewport(), false);
    tutorial::SetPanel(true);
    co_await plat::Delay(3000);
    if (!self) co_return;
    tutorial::Show(Mask10, true);
    Navigator(true, true);
    Say("さあ、より強い力を手にするのよ");
    tutorial::SetPanel(false);
    // Attached only after the wait, so a tap during it does not count: the handler has held
    // nothing since Phase11's tap.
    handler.Attach(tapGestureAwakeningDone, [this] { AwakeningDone(); });
}

void TutorialHensei::AwakeningDone() {
    tutorial::Show(Mask10, false);
    Navigator(false, true);
    SetMask(ListViewport(), true);
    // The instance is looked for under the template's name with "(Clone)" added.
    if (auto popup = plat::GameObject::Find(std::string(HenseiAwakening::kPopup) + "(Clone)"))
        if (auto awakening = popup->GetComponent<HenseiAwakening>()) awakening->Close();
    const auto sr = FirstSR();
    auto hensei = HenseiManager::Instance();
    if (!sr || !hensei) {
        plat::log::Error("TutorialHensei: no unit of rarity 5 is held; the awakening is left out");
        Phase13();
        return;
    }
    const plat::Ref<TutorialHensei> self(this);
    // Phase13 waits for the manager to call back, and is left out if the component has gone by
    // then.
    hensei->UnitCatalogAwakening(sr->UnitSN, [self] {
        if (self) self->Phase13();
    });
}

void TutorialHensei::Phase13() {
    TicketPages().Forget();
}

plat::Task<> TutorialHensei::TicketPages() {
    // A missing template is only logged; the progress flag below is written either way.
    if (const auto prefab = plat::assets::Resources::Load<plat::Template>(kTicketExchange))
        plat::Instantiate(*prefab, tutorial::PageRoot());
    else
        plat::log::Error(fmt::format("The template \"{}\" is not packaged", kTicketExchange));
    auto write = tutorial::WriteFlag("HenseiTutorial1");
    co_await write;
}

void TutorialHensei::Phase14() {
    InnHint();
}

void TutorialHensei::InnHint() {
    Navigator(true, true);
    Say("ハウスで編成されてないキャラを設定しておけば、経験値を自動で獲得できるわ");
    // Mask1 and tapGestureHensei are Phase1's, used again: the highlight is moved before it is
    // shown, and the tap now opens the house and switches this object off.
    tutorial::Move(Mask1, 176.94f, -650.8f);
    tutorial::Show(Mask1, true);
    handler.Attach(tapGestureHensei, [this] {
        if (auto ui = Ui()) ui->House().Forget();
        GetGameObject()->SetActive(false);
    });
}

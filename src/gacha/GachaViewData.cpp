/*
 * Builds a row's draw buttons from the free draws and tickets the player holds, and opens the
 * popup that matches. Init stores the setting, reads the free counts, sets the faces and finally
 * binds the buttons. Faces and click handlers apply the same order of choice, free before ticket
 * before stone, so a change to one must be made in the other as well.
 */
#include "gacha/GachaViewData.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/ScopeGuard.h"
#include "gacha/GachaFreePopup.h"
#include "gacha/GachaOpen.h"
#include "gacha/GachaPayPopup.h"
#include "gacha/ShopPages.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace {

// PlayType values of a free-draw setting, matched in FreeCounts.
constexpr int kFreeSingle = 1;
constexpr int kFreeMulti = 10;

plat::Task<> ShowFace(plat::Ref<plat::Image> image, std::string_view sprite) {
    return party::SetSprite(std::move(image), GachaViewData::kIconAtlas, sprite);
}

void ShowCount(const plat::Ref<plat::GameObject>& frame, const plat::Ref<plat::Text>& text, int count) {
    party::Show(frame, true);
    if (text) text->SetText(fmt::format("残り回数{0}回", count));
}

void ShowPrice(const plat::Ref<plat::Text>& text, int cost) {
    if (!text) return;
    text->GetGameObject()->SetActive(true);
    text->SetText(std::to_string(cost));
}

// Opens the popup chosen for the button under the page root, the panel raised until it is open.
template <class Popup, class... Args>
plat::Task<> OpenDraw(Args... args) {
    // A true answer from the version check ends the attempt before the panel is raised or anything
    // is placed.
    if (auto ui = UIManager::Instance()) {
        auto check = ui->VersionPopUp(false);
        if (co_await check) co_return;
    }
    gacha::SetPanel(true);
    // The guard lowers the panel on every way out of the coroutine, including an exception.
    ScopeGuard lower([] { gacha::SetPanel(false); });
    std::shared_ptr<plat::Template> prefab;
    // Callers Forget this task, so a failure is logged here; catching it also lets the release
    // below run.
    try {
        auto place = gacha::Place<Popup>(std::string(Popup::kTemplate), gacha::PageRoot(), prefab);
        auto popup = co_await place;
        if (popup) {
            auto init = popup->Init(args...);
            co_await init;
        }
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("GachaViewData: {} did not open: {}", Popup::kTemplate, e.what()));
    }
    gacha::Release(prefab);
}

// Unlike OpenDraw, it neither checks the version nor raises the panel, and it releases the
// template before the page's Init.
template <class Page>
plat::Task<> OpenPage(std::string url) {
    std::shared_ptr<plat::Template> prefab;
    auto place = gacha::Place<Page>(std::string(Page::kTemplate), gacha::PageRoot(), prefab);
    auto page = co_await place;
    gacha::Release(prefab);
    if (page) {
        auto init = page->Init(std::move(url));
        co_await init;
    }
}

}  // namespace

// Keeps the remaining counts of entries whose setting belongs to this row's gacha, so data must be
// set beforehand. If two entries share a play type, the later one wins.
void GachaViewData::FreeCounts() {
    const auto table = ClientGachaFreeSettingData::Instance();
    for (const auto& entry : UserManager::GachaFreeList) {
        if (!entry) continue;
        // Contains is tested first because the result of Find is used below without a check.
        if (!table || !table->dic.Contains(entry->IDX)) {
            plat::log::Error(fmt::format("GachaViewData: free draw {} has no setting, skipped", entry->IDX));
            continue;
        }
        const auto& setting = table->Find(entry->IDX);
        if (setting.GachaID != data.GachaID) continue;
        if (setting.PlayType == kFreeSingle) freeSingleCount = entry->RemainCount;
        if (setting.PlayType == kFreeMulti) freeMultiCount = entry->RemainCount;
    }
}

plat::Task<> GachaViewData::Init(const ClientGachaSettingData::Data& d) {
    const plat::Ref<GachaViewData> self(this);
    data = d;
    co_await party::SetSprite(TopImage, kBannerAtlas, d.TopImage);
    if (!self) co_return;
    FreeCounts();
    // The count is read once and serves both buttons. With 4 tickets and no free draws, the single
    // button shows the ticket face while the ten-draw button, needing 10, shows its stone price.
    const int tickets = UserManager::ItemCheck(ConstData::GachaTicketID);
    if (freeSingleCount > 0) {
        co_await ShowFace(OneImage, "Gacha_Button_Single_Free");
        if (!self) co_return;
        ShowCount(OneFreeFrame, OneFreeText, freeSingleCount);
    } else if (tickets > 0) {
        co_await ShowFace(OneImage, "Gacha_Button_Single_Ticket");
    } else {
        co_await ShowFace(OneImage, "Gacha_Button_Single");
        if (!self) co_return;
        ShowPrice(OneText, d.OneCost);
    }
    if (!self) co_return;
    if (freeMultiCount > 0) {
        co_await ShowFace(TenImage, "Gacha_Button_10Gacha_Free");
        if (!self) co_return;
        ShowCount(TenFreeFrame, TenFreeText, freeMultiCount);
    } else if (tickets < 10) {
        co_await ShowFace(TenImage, "Gacha_Button_10Gacha");
        if (!self) co_return;
        ShowPrice(TenText, d.TenCost);
    } else {
        co_await ShowFace(TenImage, "Gacha_Button_10Gacha_Ticket");
    }
    if (!self) co_return;
    // Binding comes last, so the handlers installed here are added only after the faces and counts
    // are settled.
    Bind(tickets);
}

void GachaViewData::Bind(int ticketCount) {
    // Clearing first keeps a repeated Init from stacking handlers, which would open several popups
    // on one tap.
    for (const auto& button : {OneButton, TenButton, PickupButton, ProbabirityButton})
        if (button) button->Clicked().RemoveAllListeners();
    const plat::Ref<GachaViewData> self(this);
    const auto d = data;
    // The ticket count is the one captured at binding, while the free count is read from the
    // component at the tap; hence the self check.
    if (OneButton)
        OneButton->Clicked().AddListener([self, d, ticketCount] {
            if (!self) return;
            if (self->freeSingleCount > 0)
                OpenDraw<GachaFreePopup>(d, 1, static_cast<int>(self->freeSingleCount)).Forget();
            else if (ticketCount > 0)
                OpenDraw<GachaTicketPopup>(d, 1).Forget();
            else
                OpenDraw<GachaStonePopup>(d, 1).Forget();
        });
    if (TenButton)
        TenButton->Clicked().AddListener([self, d, ticketCount] {
            if (!self) return;
            if (self->freeMultiCount > 0)
                OpenDraw<GachaFreePopup>(d, 10, static_cast<int>(self->freeMultiCount)).Forget();
            else if (ticketCount >= 10)
                OpenDraw<GachaTicketPopup>(d, 10).Forget();
            else
                OpenDraw<GachaStonePopup>(d, 10).Forget();
        });
    // The page handlers need only the copied setting, so they hold no reference to the row.
    if (ProbabirityButton)
        ProbabirityButton->Clicked().AddListener([d] { OpenPage<GachaProbabilityPopup>(d.ProbUrl).Forget(); });
    if (PickupButton) PickupButton->Clicked().AddListener([d] { OpenPage<GachaPickupPopup>(d.PickupUrl).Forget(); });
}

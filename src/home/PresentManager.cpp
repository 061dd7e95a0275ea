/*
 * Runs the present box: two pages behind toggles, one for waiting presents and one for the
 * history, with a three-digit count of the waiting ones. Init loads the row template and places a
 * PresentDetail per present on the page that fits its state. Rows leave the present list one by
 * one through their own button or together through AllReceiveTask, and the count is taken from
 * that list's children after each move. Close gives the template back and destroys the box.
 */
#include "home/PresentManager.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <vector>

#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "home/PresentDetail.h"
#include "home/PresentReceipt.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "party/PartyWidgets.h"
#include "platform/async/WhenAll.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

namespace {

void Panel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

// A page follows its toggle: the first value and every change.
void Follow(const plat::Ref<plat::Toggle>& toggle, const plat::Ref<plat::GameObject>& page, int& shown) {
    if (!toggle || !page) return;
    // The toggle is reduced to 0 or 1 so it can be compared with shown, which holds the value last
    // applied. The page is touched only when the two differ, although this is polled on each
    // update.
    const int on = toggle->IsOn() ? 1 : 0;
    if (on == shown) return;
    shown = on;
    page->SetActive(on == 1);
}

}  // namespace

void PresentManager::Update() {
    Follow(PresentToggle, PresentObj, presentShown_);
    Follow(HistoryToggle, HistoryObj, historyShown_);
}

// Wraps the list in an optional that holds a value, so even an empty list takes the full path
// below and sets the count.
plat::Task<> PresentManager::Init(RecordList<PresentBoxData> list) {
    return Init(std::optional<RecordList<PresentBoxData>>(std::move(list)));
}

plat::Task<> PresentManager::Init(std::optional<RecordList<PresentBoxData>> list) {
    // No list at all, as opposed to an empty one: receive-all is switched off and no row is made.
    if (!list) {
        if (Receive) Receive->SetInteractable(false);
        co_return;
    }
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto self = plat::Ref<PresentManager>(this);
    try {
        auto load = loader->Load<plat::Template>(std::string(PresentDetail::kTemplate));
        // Kept as a member because Close has to release this same template to the loader.
        row_ = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader logged the address
    }
    if (!self) co_return;
    std::vector<plat::Task<>> rows;
    for (const auto& entry : *list) {
        // Empty entries are skipped and get no row.
        if (!entry) continue;
        const bool received = entry->State;
        // The state picks the page once, at creation; later moves are made by the receipts.
        auto row = plat::Instantiate(*row_, received ? HistoryContent : PresentContent)->GetComponent<PresentDetail>();
        // Given to history rows as well. It lets a received row find this box's own list without a
        // search through the scene.
        row->History = HistoryContent;
        std::function<void()> recount;
        // Only a waiting present gets a callback, since a row already in the history doesn't
        // change the count. The callback holds a checked reference, so it does nothing once the
        // box is gone.
        if (!received)
            recount = [self] {
                if (self) self->UpdateContentNumber();
            };
        rows.push_back(row->Init(entry, std::move(recount)));
    }
    // The count needs the rows placed, not their images, so it is set before the wait for all of
    // them.
    SetupPresentNumber();
    auto all = plat::WhenAll(std::move(rows));
    co_await all;
}

// Called by a row after it has moved to the history, so the child count no longer includes it.
void PresentManager::UpdateContentNumber() {
    SetupPresentNumber();
}

void PresentManager::SetupHistoryNumber() {}

void PresentManager::SetupPresentNumber() {
    // A missing list counts as 0. The cap keeps the number within the digits there are to show it.
    const int n = std::min(PresentContent ? PresentContent->ChildCount() : 0, kMaxShown);
    const int hundreds = n / 100, tens = (n % 100) / 10, ones = n % 10;
    party::SetText(PresentNum_100th_Place, std::to_string(hundreds));
    party::SetText(PresentNum_10th_Place, std::to_string(tens));
    party::SetText(PresentNum_1_Place, std::to_string(ones));
    party::Show(PresentNum_100th_Place, hundreds > 0);
    // The tens digit also shows when it is 0 but a hundreds digit stands before it: 105 shows 1,
    // 0, 5, while 7 shows the ones digit alone and 42 leaves out the hundreds.
    party::Show(PresentNum_10th_Place, tens > 0 || hundreds > 0);
    party::Show(PresentNum_1_Place, true);
}

// The button's plain entry point; it starts the task and doesn't wait for it.
void PresentManager::AllReceive() {
    AllReceiveTask().Forget();
}

plat::Task<> PresentManager::AllReceiveTask() {
    Panel(true);
    // Covers the early returns: a refusal or a closed box lowers the panel again.
    ScopeGuard panel([] { Panel(false); });
    auto self = plat::Ref<PresentManager>(this);
    auto call = Service::OrFailed(Service::PresentAllReceive());
    const auto [res, code] = co_await call;
    if (!self) co_return;
    // A refusal leaves the rows and the count as they were.
    if (!res || code != 0) {
        plat::log::Error(fmt::format("PresentAllReceive: nothing was received ({})", code));
        co_return;
    }
    auto apply = PresentReceipt::Apply(*res);
    co_await apply;
    if (!self) co_return;
    // Both lists are needed for the move; without one of them the rows stay where they are.
    if (PresentContent && HistoryContent) {
        // From the last row to the first, each appended to the history.
        for (int i = PresentContent->ChildCount() - 1; i >= 0; --i) {
            // Moving a child takes it out of the present list, so going down keeps the remaining
            // indices valid. Rows A, B, C are appended as C, B, A.
            auto child = PresentContent->GetChild(i);
            child->SetParent(HistoryContent, false);
            child->SetAsLastSibling();
            if (auto row = child->GetGameObject()->GetComponent<PresentDetail>()) row->ShowReceived();
        }
    }
    // Taken after the loop, so the moved rows are no longer counted.
    SetupPresentNumber();
    panel.HandOn();  // the rank step lowers it
    auto rank = PresentReceipt::RankStep(*res);
    co_await rank;
}

// The template is released before the box goes; row_ is empty if Init never loaded one, and then
// there is nothing to give back.
void PresentManager::Close() {
    if (row_)
        if (auto loader = AssetLoader::Instance()) loader->Release(row_);
    row_.reset();
    plat::Destroy(GetGameObject());
}

plat::Template PresentManager::Prefab() {
    return plat::Template{std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                              auto box = root->AddComponent<PresentManager>();
                              auto frame = party::Child(party::Child(root, "Container"), "Frame");
                              auto tabs = party::Child(frame, "Tabs");
                              box->PresentToggle = party::Widget<plat::Toggle>(tabs, "PresentToggle");
                              box->HistoryToggle = party::Widget<plat::Toggle>(tabs, "HistoryToggle");
                              // Sets the starting tab without raising a change event; the first
                              // Update brings the pages in line with the toggles.
                              box->PresentToggle->SetIsOnWithoutNotify(true);
                              // Builds one page with its scroll content. The child names for
                              // "HistoryFrame" match the tail of PresentDetail::kHistoryPath, so
                              // renaming one here breaks that search by path.
                              auto list = [&](const char* name) {
                                  auto page = party::Child(frame, name);
                                  auto content = party::Child(
                                      party::Child(party::Child(page, "Scroll View"), "Viewport"), "Content");
                                  return std::pair{page, content->GetTransform()};
                              };
                              std::tie(box->PresentObj, box->PresentContent) = list("PresentFrame");
                              std::tie(box->HistoryObj, box->HistoryContent) = list("HistoryFrame");
                              auto number = party::Child(frame, "PresentNum");
                              box->PresentNum_100th_Place = party::Widget<plat::Text>(number, "PresentNum_100th_Place");
                              box->PresentNum_10th_Place = party::Widget<plat::Text>(number, "PresentNum_10th_Place");
                              box->PresentNum_1_Place = party::Widget<plat::Text>(number, "PresentNum_1_Place");
                              box->Receive = party::Widget<plat::Button>(frame, "Receive");
                              // Both buttons hold a checked reference to the box, so a late click
                              // does nothing once it is destroyed.
                              box->Receive->Clicked().AddListener([box] {
                                  if (box) box->AllReceive();
                              });
                              party::Widget<plat::Button>(frame, "Close")->Clicked().AddListener([box] {
                                  if (box) box->Close();
                              });
                          }};
}

/*
 * Shows one ranking at a time as a column of cards. Init loads the card templates and opens kind
 * 1; later choices come from the dropdown through ChangeRanking into Change. Change fetches the
 * ranking, replaces the old cards and lets each new card fill itself. Requests may overlap, and
 * the counter latest_ decides which answer may draw.
 */
#include "home/RankingManager.h"

#include <array>
#include <string>

#include "home/RankingIconData.h"
#include "net/Connecting.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/Neighbour.h"

namespace {

// How each kind is scored, kinds 1 to 11; kind 12 has none.
constexpr std::array<std::string_view, 11> kComments = {
    "メインシナリオ進行度で競うランキング。\n進行度が同じ場合はクリア時間と\nクリア時の残HPが高いほど順位が高くなる。",
    "Quimbelキャラの強さを競うランキング。\n対象キャラクターのレベル5につき1P。\n覚醒1段階ごとに1P加算される。",
    "Taviskoキャラの強さを競うランキング。\n対象キャラクターのレベル5につき1P。\n覚醒1段階ごとに1P加算される。",
    "Kelvoキャラの強さを競うランキング。\n対象キャラクターのレベル5につき1P。\n覚醒1段階ごとに1P加算される。",
    "全キャラの強さを競うランキング。\n対象キャラクターのレベル5につき1P。\n覚醒1段階ごとに1P加算される。",
    "Quimbelキャラへの愛情を競うランキング。\n対象キャラをバトルで使用するごとにP加算。\n1キャラ使用で１P。3キャラ使用"
    "で3P加算。",
    "Taviskoキャラへの愛情を競うランキング。\n対象キャラをバトルで使用するごとにP加算。\n1キャラ使用で１P。3キャラ使用"
    "で3P加算。",
    "Kelvoキャラへの愛情を競うランキング。\n対象キャラをバトルで使用するごとにP加算。\n1キャラ使用で１P。3キャラ使用で3"
    "P加算。",
    "プレイヤーランクを競うランキング。\nランクが同じ場合は獲得プレイヤー経験値が\n高いほどランクが上になる。",
    "装備の獲得数を競うランキング。\n装備の数につき１P 。所持装備の\nレアリティで追加点。SR2点、SSR3点",
    "カスタムボードランクを競うランキング。\nランクが同じ場合はQuellmark所持量が\n多いほどランクが上になる。",
};

// A failed load is logged and returned as null; Change then leaves out the rows that would use
// that card.
std::shared_ptr<plat::Template> LoadCard(std::string_view path) {
    auto card = plat::assets::Resources::Load<plat::Template>(path);
    if (!card) plat::log::Error(std::string("RankingManager: no card ") + std::string(path));
    return card;
}

void ConnectingOn() {
    if (auto connecting = Connecting::Instance()) connecting->On();
}

void ConnectingOff() {
    if (auto connecting = Connecting::Instance()) connecting->Off();
}

}  // namespace

void RankingManager::Start() {
    Neighbour<IRankingManager>::Register(plat::Ref<RankingManager>(this));
    if (dropDown) {
        const plat::Ref<RankingManager> self(this);
        dropDown->ValueChanged().AddListener([self](int) {
            if (self) self->ChangeRanking();
        });
    }
}

void RankingManager::OnDestroy() {
    Neighbour<IRankingManager>::Unregister(this);
    Dispose();
}

plat::Task<> RankingManager::Init() {
    // The templates must be in place before Change runs, since it copies the cards from them.
    Rank1 = LoadCard(kRank1);
    Rank2 = LoadCard(kRank2);
    Rank3 = LoadCard(kRank3);
    RankN = LoadCard(kRankN);
    // The page opens on kind 1, and so does its chooser.
    if (dropDown) {
        // Set without notifying, or the listener from Start could request a ranking on top of the
        // Change(1) below.
        dropDown->SetValueWithoutNotify(0);
        dropDown->RefreshShownValue();
    }
    auto change = Change(1);
    co_await change;
}

void RankingManager::ChangeRanking() {
    if (!dropDown) return;
    const int index = dropDown->Value();
    // The dropdown counts from 0 and the kinds from 1: index 0 asks for kind 1, index 11 for kind
    // 12.
    if (index < 0 || index >= kKinds) return;
    Change(index + 1).Forget();
}

// An answer that arrives after a newer change was asked for is dropped: only the kind last chosen
// draws, and only its answer hides the overlay.
plat::Task<> RankingManager::Change(int type) {
    // If request 4 is still waiting when 5 starts, latest_ is 5 and the answer to 4 fails the test
    // after the await.
    const int request = ++latest_;
    const plat::Ref<RankingManager> self(this);
    ConnectingOn();
    auto get = Service::OrFailed(Service::RankingGet(type));
    const auto answer = co_await get;
    if (!self || request != latest_) co_return;
    // A failed request leaves the previous cards and comment standing.
    if (!answer) {
        ConnectingOff();
        co_return;
    }
    if (_Content) {
        // Going from the last child to the first keeps the remaining indices valid even if a child
        // leaves the list at once.
        for (int i = _Content->ChildCount() - 1; i >= 0; --i) plat::Destroy(_Content->GetChild(i)->GetGameObject());
    }
    SetText(type);
    for (const auto& row : answer->Ranking) {
        if (!row) continue;
        // Chosen by the row's place, not its position, so two rows tied at 1 both get the first
        // card.
        const auto& card = row->Rank == 1 ? Rank1 : row->Rank == 2 ? Rank2 : row->Rank == 3 ? Rank3 : RankN;
        if (!card) continue;
        auto placed = plat::Instantiate(*card, _Content);
        // Not awaited: the overlay goes away while the cards are still loading pictures.
        if (auto data = placed->GetComponent<RankingIconData>()) data->Init(type, *row).Forget();
    }
    ConnectingOff();
}

void RankingManager::SetText(int type) {
    // The bound is the comment array's size, not kKinds, so kind 12 returns before index 11 would
    // be read past the eleven entries.
    if (type < 1 || type > static_cast<int>(kComments.size()) || !Comment) return;
    Comment->SetText(std::string(kComments[static_cast<std::size_t>(type - 1)]));
}

/*
 * Runs the presentation of a draw. Init picks the film, wires the buttons and fills one icon per
 * result; Play then makes the root visible, starts music and film and awaits WaitFinish, which
 * opens the panel and reveals the icons in order. Init must finish before Play, which uses the
 * clip name and the icons it prepared. The skip-all button only sets a flag that the reveal loop
 * reads. Close and Retry are unlocked at the end.
 */
#include "gacha/GachaPlayer.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaOpen.h"
#include "gacha/GachaPayPopup.h"
#include "gacha/GachaResultIconData.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kFilmPollMs = 10;
constexpr int kAfterPanelMs = 1000;
constexpr int kBetweenRevealsMs = 300;
constexpr float kPanelSeconds = 0.1f;

void Show(const plat::Ref<plat::Button>& button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}

}  // namespace

// For r from 0 to 99, rank 2 splits 51 to 49 and rank 3 into four equal quarters: rank 3 with r =
// 60 gives "NtoR" and music 1. The random number is passed in, so the same input gives the same
// film.
std::optional<GachaPlayer::Film> GachaPlayer::FilmFor(int rank, int r) {
    switch (rank) {
        case 1:
            return Film{"N", 0};
        case 2:
            // The split lies after 50: r = 50 still plays the plain film.
            return r <= 50 ? Film{"G", 0} : Film{"NtoG", 1};
        case 3:
            if (r < 25) return Film{"GtoR", 1};
            if (r < 50) return Film{"NtoGR", 2};
            if (r < 75) return Film{"NtoR", 1};
            return Film{"R", 0};
        default:
            return std::nullopt;
    }
}

plat::Task<> GachaPlayer::Init(const ClientGachaSettingData::Data& d, const RecordList<UnitData>& unitList,
                               const RecordList<GachaResult>& gachaResult, int playCount, int rank) {
    const plat::Ref<GachaPlayer> self(this);
    data = d;
    const int r = plat::Random::Range(0, 100);
    if (const auto film = FilmFor(rank, r)) {
        clipName = std::string(playCount == 1 ? "Gacha_Once_" : "Gacha_Tentimes_") + std::string(film->suffix);
        gachaBgmNo = film->music;
    } else {
        // The clip name stays empty, so no film is found and the results are still shown, with the
        // default music 0.
        plat::log::Error(fmt::format("GachaPlayer: no film for rank {}", rank));
    }
    if (Close)
        Close->Clicked().AddListener([self] {
            if (self) self->CloseOperation().Forget();
        });
    if (Retry)
        Retry->Clicked().AddListener([self] {
            if (self) self->RetryOperation().Forget();
        });
    if (AllSkip)
        AllSkip->Clicked().AddListener([self] {
            if (self) self->AllSkipOperation();
        });
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(kIconTemplate));
    UnitIcon = co_await load;
    if (!self) co_return;
    // Unit and result belong together by index; the loop stops at the shorter list so that neither
    // is read past its end.
    for (std::size_t i = 0; i < unitList.size() && i < gachaResult.size(); ++i) {
        auto icon = plat::Instantiate(*UnitIcon, Content)->GetComponent<GachaResultIconData>();
        if (!icon) continue;
        ResultIconList.push_back(icon);
        const auto& result = *gachaResult[i];
        auto init = icon->Init(unitList[i]->UnitID, result.ItemID, result.ItemCount,
                               result.ResultType == GachaResultType::Ticket);
        co_await init;
        if (!self) co_return;
    }
    // The template was needed only for making the copies, so it is given back once the last icon
    // is filled.
    loader->Release(UnitIcon);
    UnitIcon = nullptr;
    if (auto page = GachaManager::Instance()) page->Root = GetTransform();
    PlayCount = playCount;
}

plat::Task<> GachaPlayer::Play() {
    // The template starts at scale 0; from here the presentation is visible.
    GetTransform()->SetLocalScale({1, 1, 1});
    if (auto sound = SoundManager::Instance()) {
        sound->StopBGM(kPageMusic);
        sound->PlayGachaBGM(gachaBgmNo);
    }
    if (animation && !animation->Play(clipName))
        plat::log::Error(fmt::format("GachaPlayer: no film \"{}\", the results follow at once", clipName));
    auto wait = WaitFinish();
    co_await wait;
}

// A missing animation or clip counts as ended; otherwise WaitFinish would poll forever for a film
// that never started.
bool GachaPlayer::FilmEnded() const {
    const auto* state = animation ? animation->GetState(clipName) : nullptr;
    return !state || state->NormalizedTime() >= 1;
}

plat::Task<> GachaPlayer::WaitFinish() {
    const plat::Ref<GachaPlayer> self(this);
    while (!FilmEnded()) {
        co_await plat::Delay(kFilmPollMs);
        if (!self) co_return;
    }
    if (Result) {
        auto panel = TweenExt::GetAwaiter(plat::Tweens::Scale(Result, 1.0f, kPanelSeconds));
        co_await panel;
        if (!self) co_return;
    }
    co_await plat::Delay(kAfterPanelMs);
    if (!self) co_return;
    Show(AllSkip, true);
    // A copy in the coroutine frame, so the iteration stays valid whatever happens to the member
    // during the awaits.
    const auto icons = ResultIconList;
    for (const auto& icon : icons) {
        if (!icon) continue;
        // Read anew for each icon, because skip-all can be pressed in the pause between two
        // reveals. Pressed after the third of ten, it sends the other seven through here with the
        // skip flag set and no pause.
        if (isAllSkip) {
            auto reveal = icon->CheckItemPlay(Skip, true);
            co_await reveal;
            if (!self) co_return;
            continue;
        }
        // While a single reveal runs, only its own Skip applies; skip-all returns for the pause.
        Show(AllSkip, false);
        auto reveal = icon->CheckItemPlay(Skip, false);
        co_await reveal;
        if (!self) co_return;
        Show(AllSkip, true);
        if (isAllSkip) {
            Show(AllSkip, false);
        } else {
            co_await plat::Delay(kBetweenRevealsMs);
            if (!self) co_return;
        }
    }
    Show(AllSkip, false);
    // Not awaited, so the end buttons need not wait for the rows to update.
    if (auto page = GachaManager::Instance()) page->Refresh().Forget();
    if (auto sound = SoundManager::Instance()) sound->PlayBGM(kPageMusic);
    for (const auto& icon : ResultIconList)
        if (icon) icon->IsDetail = true;
    if (Close) Close->SetInteractable(true);
    if (Retry) Retry->SetInteractable(true);
}

// The page rebuilds its rows first and the player is destroyed afterwards, so the rows are ready
// when the presentation disappears. Without a page the player just goes.
plat::Task<> GachaPlayer::CloseOperation() {
    const plat::Ref<GachaPlayer> self(this);
    if (auto page = GachaManager::Instance()) {
        auto init = page->Init();
        co_await init;
    }
    if (self) plat::Destroy(GetGameObject());
}

plat::Task<> GachaPlayer::RetryOperation() {
    // Copied before the first await: the player may be destroyed while the popup loads, and
    // nothing after that point touches its members.
    const auto d = data;
    const int count = PlayCount;
    gacha::SetPanel(true);
    std::shared_ptr<plat::Template> prefab;
    try {
        auto place = gacha::Place<GachaStonePopup>(std::string(GachaStonePopup::kTemplate), gacha::PageRoot(), prefab);
        auto popup = co_await place;
        if (popup) {
            auto init = popup->Init(d, count);
            co_await init;
        }
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("GachaPlayer: the stone popup did not open: {}", e.what()));
    }
    // Reached after success and after a caught error alike, so the template is released and the
    // panel lowered in both cases.
    gacha::Release(prefab);
    gacha::SetPanel(false);
}

void GachaPlayer::AllSkipOperation() {
    isAllSkip = true;
    Show(AllSkip, false);
}

/*
 * Shows one tutorial draw and handles the choice after it. Place makes a player and runs Init,
 * which picks the film and loads the icon; Play then starts film and music, and WaitFinish reveals
 * the result and enables the buttons. Redraw puts a new player in this one's place, while Accept
 * commits the unit and moves on to the party tutorial. These are coroutines during which the
 * object may be destroyed, so several hold a reference to themselves and test it after a wait.
 */
#include "tutorial/TutorialGachaPlayer.h"

#include <fmt/format.h>

#include <exception>

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaPlayer.h"
#include "gacha/GachaResultIconData.h"
#include "net/GachaService.h"
#include "net/OrFailed.h"
#include "party/HenseiManager.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "shell/UIManager.h"
#include "tutorial/TutorialHensei.h"
#include "tutorial/TutorialSteps.h"

namespace {

constexpr int kPageMusic = 1;
constexpr int kFilmPollMs = 10;
constexpr int kAfterPanelMs = 1000;
constexpr int kAfterRevealMs = 500;

void Overlay(bool on) {
    if (auto loading = Loading::Instance()) on ? loading->On(false) : loading->Off();
}

void ShowTransform(const plat::Ref<plat::Transform>& t, bool shown) {
    if (t) t->GetGameObject()->SetActive(shown);
}

void DestroyRegularRoot() {
    if (auto root = plat::GameObject::Find(TutorialGachaPlayer::kRegularRoot)) plat::Destroy(root);
}

}  // namespace

int TutorialGachaPlayer::RankOf(int rarity) {
    switch (rarity) {
        case 3:
            return 1;
        case 5:
            return 2;
        case 7:
            return 3;
        default:
            return 0;
    }
}

// Callers need to test just the returned reference: a missing loader, a template without the
// component and an exception during load or Init all give an empty one.
plat::Task<plat::Ref<TutorialGachaPlayer>> TutorialGachaPlayer::Place(plat::Ref<plat::Transform> tutorial, int unitID) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return plat::Ref<TutorialGachaPlayer>();
    plat::Ref<TutorialGachaPlayer> player;
    try {
        auto load = loader->Load<plat::Template>(std::string(kTemplate));
        auto prefab = co_await load;
        auto object = plat::Instantiate(*prefab, tutorial::PageRoot());
        loader->Release(prefab);
        player = object->GetComponent<TutorialGachaPlayer>();
        if (!player) co_return player;
        auto init = player->Init(tutorial, unitID);
        co_await init;
    } catch (const std::exception& e) {
        // The reason is added if there is one: a what() of "timeout" ends the line with ":
        // timeout", an empty one leaves no stray colon.
        plat::log::Error(fmt::format("TutorialGachaPlayer: the draw could not be shown{}",
                                     std::string(e.what()).empty() ? "" : std::string(": ") + e.what()));
        // The root is still at zero scale here, so a half-made player would otherwise linger
        // unseen under the page.
        if (player) plat::Destroy(player->GetGameObject());
        co_return plat::Ref<TutorialGachaPlayer>();
    }
    co_return player;
}

plat::Task<> TutorialGachaPlayer::Init(plat::Ref<plat::Transform> tran, int unitID) {
    const plat::Ref<TutorialGachaPlayer> self(this);
    tutorialTransform = tran;
    PlayCount = 1;
    const auto units = ClientUnitData::Instance();
    const auto row = units ? units->Find(unitID) : nullptr;
    // A unit without a master row counts as rarity 0, which RankOf turns into rank 0.
    const int rank = RankOf(row ? row->Rarerity : 0);
    const int r = plat::Random::Range(0, 100);
    // If no film is found, clipName and gachaBgmNo keep their defaults.
    if (const auto film = GachaPlayer::FilmFor(rank, r)) {
        clipName = "Gacha_Once_" + std::string(film->suffix);
        gachaBgmNo = film->music;
    }
    // The listeners are in place before the icon loads, but the template made both buttons
    // non-interactable, so no press gets through until WaitFinish enables them.
    if (Close)
        Close->Clicked().AddListener([self] {
            if (self) self->Redraw().Forget();
        });
    if (Retry)
        Retry->Clicked().AddListener([self] {
            if (self) self->Accept().Forget();
        });
    auto loader = AssetLoader::Instance();
    // Not a failure for Place: the player is still returned, with no icon in its result.
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(GachaPlayer::kIconTemplate));
    UnitIcon = co_await load;
    if (!self) co_return;
    // The template is needed just for this one copy, so it is released and the field cleared
    // straight after.
    auto icon = plat::Instantiate(*UnitIcon, Content)->GetComponent<GachaResultIconData>();
    loader->Release(UnitIcon);
    UnitIcon = nullptr;
    if (icon) {
        ResultIconList.push_back(icon);
        auto init = icon->Init(unitID, 0, 0, false);
        co_await init;
        if (!self) co_return;
    }
    if (auto page = GachaManager::Instance()) page->Root = GetTransform();
    PlayCount = 1;
    plat::log::Info(fmt::format("PlayCount : {}, Rank : {}, Clip : {}", PlayCount, rank, clipName));
}

plat::Task<> TutorialGachaPlayer::Play() {
    // Undoes the template's zero scale; until now the player was there but could not be seen.
    GetTransform()->SetLocalScale({1, 1, 1});
    if (auto sound = SoundManager::Instance()) {
        // The page music gives way to the film's and is started again by WaitFinish after the
        // reveal.
        sound->StopBGM(kPageMusic);
        sound->PlayGachaBGM(gachaBgmNo);
    }
    // A film that will not start is logged and no more: without a state for the clip FilmEnded is
    // true at once, and WaitFinish goes on to the result.
    if (animation && !animation->Play(clipName))
        plat::log::Error(fmt::format("TutorialGachaPlayer: no film \"{}\", the result follows at once", clipName));
    auto wait = WaitFinish();
    co_await wait;
}

bool TutorialGachaPlayer::FilmEnded() const {
    const auto* state = animation ? animation->GetState(clipName) : nullptr;
    // A missing animation or state counts as ended, or the polling loop would never finish.
    // Otherwise the film runs from 0 to 1, so 1.5 seconds into a 3 second clip gives 0.5.
    return !state || state->NormalizedTime() >= 1;
}

plat::Task<> TutorialGachaPlayer::WaitFinish() {
    const plat::Ref<TutorialGachaPlayer> self(this);
    plat::log::Info("Animation開始");
    while (!FilmEnded()) {
        co_await plat::Delay(kFilmPollMs);
        if (!self) co_return;
    }
    if (Result) {
        auto panel = TweenExt::GetAwaiter(plat::Tweens::Scale(Result, 1.0f, 0.1f));
        co_await panel;
        if (!self) co_return;
    }
    co_await plat::Delay(kAfterPanelMs);
    if (!self) co_return;
    // The loop waits between icons, so it walks a copy; a change to the member list meanwhile
    // cannot upset the iteration.
    const auto icons = ResultIconList;
    for (const auto& icon : icons) {
        if (!icon) continue;
        auto reveal = icon->CheckItemPlay(plat::Ref<plat::Button>(), false);
        co_await reveal;
        if (!self) co_return;
        co_await plat::Delay(kAfterRevealMs);
        if (!self) co_return;
    }
    if (auto page = GachaManager::Instance()) page->Refresh().Forget();
    if (auto sound = SoundManager::Instance()) sound->PlayBGM(kPageMusic);
    for (const auto& icon : ResultIconList)
        if (icon) icon->IsDetail = true;
    // Enabled last, when film, panel and icons are done, so that neither choice can interrupt the
    // reveal.
    if (Close) Close->SetInteractable(true);
    if (Retry) Retry->SetInteractable(true);
}

// A draw answered -1 keeps this player and its buttons, with panel and overlay down.
plat::Task<> TutorialGachaPlayer::Redraw() {
    const plat::Ref<TutorialGachaPlayer> self(this);
    tutorial::SetPanel(true);
    Overlay(true);
    // Hidden and not destroyed, because this player is what the user returns to if the new draw
    // fails.
    GetGameObject()->SetActive(false);
    DestroyRegularRoot();
    auto call = Service::OrFailed(Service::TutorialGachaPlay(), -1);
    const int unitID = co_await call;
    plat::Ref<TutorialGachaPlayer> next;
    if (unitID != -1 && self) {
        auto place = Place(tutorialTransform, unitID);
        next = co_await place;
    }
    // Reached by a failed call and also by a Place that could not build the new player; both bring
    // the old result back.
    if (!next) {
        if (self) GetGameObject()->SetActive(true);
        Overlay(false);
        tutorial::SetPanel(false);
        co_return;
    }
    ShowTransform(tutorialTransform, false);
    Overlay(false);
    tutorial::SetPanel(false);
    // The old player stays alive, hidden, until the new one has finished its film and reveal, and
    // is destroyed after that.
    auto play = next->Play();
    co_await play;
    if (self) plat::Destroy(GetGameObject());
    ShowTransform(tutorialTransform, true);
}

// The flag is written first; a commit that brought nothing adds nothing and leaves accept usable.
plat::Task<> TutorialGachaPlayer::Accept() {
    const plat::Ref<TutorialGachaPlayer> self(this);
    tutorial::SetPanel(true);
    auto flag = tutorial::WriteFlag("GachaTutorial1");
    co_await flag;
    auto call = Service::OrFailed(Service::TutorialGachaCommit());
    const auto res = co_await call;
    if (!res || !res->unit) {
        plat::log::Error("TutorialGachaPlayer: the commit brought no unit; nothing is added");
        tutorial::SetPanel(false);
        co_return;
    }
    const auto unit = res->unit;
    UserManager::Units.push_back(unit);
    // Without the manager the unit is still in UserManager::Units; the two additions here run one
    // after the other.
    if (auto hensei = HenseiManager::Instance()) {
        auto add = hensei->UnitAdd(unit);
        co_await add;
        auto catalog = hensei->UnitCatalogAdd(unit);
        co_await catalog;
    }
    UserManager::TutorialUnitID = unit->UnitID;
    ShowTransform(tutorialTransform, false);
    // The coroutine carries on after destroying its own object, so what follows uses static data,
    // singletons and locals but no members.
    if (self) plat::Destroy(GetGameObject());
    if (auto ui = UIManager::Instance()) ui->MainMenu().Forget();
    // The party tutorial starts here unless its own flag is already set. Its template is loaded by
    // resource path, and Phase1 is called on the new object directly.
    if (!UserManager::PropertyCheck("HenseiTutorial1")) {
        if (const auto prefab = plat::assets::Resources::Load<plat::Template>(kHenseiTutorial)) {
            auto object = plat::Instantiate(*prefab, tutorial::PageRoot());
            if (auto hensei = object->GetComponent<TutorialHensei>()) hensei->Phase1();
        } else {
            plat::log::Error(fmt::format("The template \"{}\" is not packaged", kHenseiTutorial));
        }
    }
    // The panel has been up since the press, so no second accept can come in while the flag,
    // commit and additions are awaited.
    tutorial::SetPanel(false);
}

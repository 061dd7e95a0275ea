/*
 * Fills the faces of a drawn result and plays the sequence that uncovers them. Init looks up the
 * master rows and sets the sprites; it has to run before CheckItemPlay, which relies on the IsItem
 * and unitData it stores. An item result goes straight to the turn-over, or is put in its end
 * state at once, while a unit result first runs a placed animation with music, polled until it
 * ends or the skip button moves it to its end. Init, UnitReveal and WaitAnimation hold a Ref to
 * their own component and test it after waiting, since the object can be destroyed in the
 * meantime.
 */
#include "gacha/GachaResultIconData.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ConstData.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaOpen.h"
#include "gacha/GachaUnitDetailPopup.h"
#include "party/PartyWidgets.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace {

// The end of the effect, natural or skipped, is noticed at the next poll, so up to about this long
// after it happens.
constexpr int kEffectPollMs = 100;
constexpr int kAfterEffectMs = 200;
constexpr float kHideSeconds = 0.2f;
constexpr float kShowSeconds = 0.1f;

void Scale(const plat::Ref<plat::Transform>& t, float s) {
    if (t) t->SetLocalScale({s, s, 1});
}

void Show(const plat::Ref<plat::Transform>& t, bool shown) {
    if (t) t->GetGameObject()->SetActive(shown);
}

void PlaySe(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

}  // namespace

// The views point at string literals, so a caller may keep one for any length of time. An empty
// one, as for rarity 4, sends UnitReveal to the plain flip.
std::string_view GachaResultIconData::EffectFor(int rarity) {
    switch (rarity) {
        case 3:
            return "GachaR";
        case 5:
            return "GachaSR";
        case 7:
            return "GachaSSR";
        default:
            return {};
    }
}

plat::Task<> GachaResultIconData::Init(int unitID, int itemID, int itemCount, bool isItem) {
    (void)itemCount;
    const plat::Ref<GachaResultIconData> self(this);
    IsItem = isItem;
    const auto units = ClientUnitData::Instance();
    unitData = units ? units->Find(unitID) : nullptr;
    // A missing unit is logged but does not end Init, so an item result still gets its item
    // picture below.
    if (!unitData) {
        plat::log::Error(fmt::format("GachaResultIconData: unit {} is not in the unit table", unitID));
    } else {
        const auto& u = *unitData;
        co_await party::SetSprite(RarerityImage, "GachaResultAtlas", ConstData::GachaRarerityFrame(u.Rarerity));
        co_await party::SetSprite(UnitImage, ConstData::UnitIconAtlas, u.Thumbnail);
        co_await party::SetSprite(FrameImage, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(u.Rarerity));
        co_await party::SetSprite(AttributeFrameImage, ConstData::CommonIconAtlas,
                                  ConstData::AttributeRarerityFrame(u.Rarerity));
        co_await party::SetSprite(ElementImage, ConstData::CommonIconAtlas, ConstData::AttributeIcon(u.Element));
    }
    // A unit result is finished here; itemID is looked up only for an item result.
    if (!self || !isItem) co_return;
    const auto items = ClientItemData::Instance();
    const auto item = items ? items->Find(itemID) : nullptr;
    if (!item) {
        plat::log::Error(fmt::format("GachaResultIconData: item {} is not in the item table", itemID));
        co_return;
    }
    co_await party::SetSprite(ItemImage, ConstData::ItemIconAtlas, item->Thumbnail);
}

// A missing effect or state counts as ended, so an effect that could not be placed lets
// WaitAnimation return at once instead of polling forever.
bool GachaResultIconData::EffectEnded() const {
    const auto* state = GachaResultUnit ? GachaResultUnit->GetState(kDefaultState) : nullptr;
    return !state || state->NormalizedTime() >= 1;
}

plat::Task<> GachaResultIconData::WaitAnimation() {
    const plat::Ref<GachaResultIconData> self(this);
    while (self && !EffectEnded()) co_await plat::Delay(kEffectPollMs);
}

// Expects Init to have stored IsItem. Only item results look at isAllSkip; a unit result goes
// through UnitReveal whatever its value, and skip is used only there.
plat::Task<> GachaResultIconData::CheckItemPlay(plat::Ref<plat::Button> skip, bool isAllSkip) {
    if (!IsItem) {
        auto reveal = UnitReveal(std::move(skip));
        co_await reveal;
        co_return;
    }
    // Half opacity keeps the unit's face visible but faint behind the item.
    if (UnitImage) UnitImage->SetColor({1, 1, 1, 0.5f});
    if (!isAllSkip) {
        auto flip = Flip(true);
        co_await flip;
        co_return;
    }
    // Sets directly what Flip(true) would reach by tweening: the hidden face at scale 0, both
    // other faces active at scale 1, with no sound and no wait.
    Scale(RarerityIcon, 0);
    Show(UnitIcon, true);
    Scale(UnitIcon, 1);
    Show(ItemIcon, true);
    Scale(ItemIcon, 1);
}

plat::Task<> GachaResultIconData::UnitReveal(plat::Ref<plat::Button> skip) {
    const plat::Ref<GachaResultIconData> self(this);
    const auto effect = unitData ? EffectFor(unitData->Rarerity) : std::string_view();
    if (effect.empty()) {
        // Nothing to play for this rarity: the face turns over on its own.
        plat::log::Error(
            fmt::format("GachaResultIconData: no reveal effect for rarity {}", unitData ? unitData->Rarerity : 0));
        auto flip = Flip(false);
        co_await flip;
        co_return;
    }
    if (skip) {
        // Listeners from an earlier use of the button are dropped first; otherwise one tap would
        // also run the handlers of results already shown.
        skip->Clicked().RemoveAllListeners();
        skip->Clicked().AddListener([self, skip] {
            if (skip) skip->SetInteractable(false);
            // Moving the state to its end makes EffectEnded true, so a skip leaves through the
            // same path as an effect that played out, including the cleanup and the flip.
            if (self && self->GachaResultUnit)
                if (auto* state = self->GachaResultUnit->GetState(kDefaultState)) state->SetNormalizedTime(1);
            if (skip) skip->GetGameObject()->SetActive(false);
        });
    }
    std::shared_ptr<plat::Template> prefab;
    auto root = GachaManager::Instance();
    auto place =
        gacha::Place<plat::Animation>(std::string(effect), root ? root->Root : plat::Ref<plat::Transform>(), prefab);
    GachaResultUnit = co_await place;
    // The template is needed only to make the instance, so it is released once placing has
    // finished, before the check that may leave early.
    gacha::Release(prefab);
    if (!self) co_return;
    if (GachaResultUnit) SpriteChanger = GachaResultUnit->GetGameObject()->GetComponent<AnimationSpriteChanger>();
    const auto& u = *unitData;
    auto standing = AtlasManager::Get("UnitStandingAtlas", u.Standing);
    auto picture = co_await standing;
    auto name = AtlasManager::Get("CharacterNameAtlas", u.GachaName);
    auto plate = co_await name;
    if (!self) co_return;
    // The unit's picture and name plate go in before Play, so the effect starts with them already
    // in place.
    if (SpriteChanger) {
        SpriteChanger->animationSprites = std::move(picture);
        SpriteChanger->animationNameSprite = std::move(plate);
    }
    if (GachaResultUnit) GachaResultUnit->Play(kDefaultState);
    // Rarity 7 gets track 4; rarities 3 and 5, the others that get past the empty-effect check,
    // get track 3.
    if (auto sound = SoundManager::Instance()) sound->PlayGachaBGM(u.Rarerity == 7 ? kSsrMusic : kMusic);
    // The button appears only now because its handler acts on GachaResultUnit, which has just been
    // placed and started.
    if (skip) {
        skip->GetGameObject()->SetActive(true);
        skip->SetInteractable(true);
    }
    auto wait = WaitAnimation();
    co_await wait;
    // Done before the self check, so the button is put away even if this component was destroyed
    // during the wait.
    if (skip) {
        skip->GetGameObject()->SetActive(false);
        skip->SetInteractable(false);
    }
    if (!self) co_return;
    // The effect and its music go first, then a 200 ms pause separates them from the turn-over.
    if (GachaResultUnit) plat::Destroy(GachaResultUnit->GetGameObject());
    if (auto sound = SoundManager::Instance()) sound->StopGachaBGM();
    co_await plat::Delay(kAfterEffectMs);
    if (!self) co_return;
    auto flip = Flip(false);
    co_await flip;
}

// The hidden face shrinks away, then the unit's face (with the item's) grows in with the flip sound.
plat::Task<> GachaResultIconData::Flip(bool withItem) {
    // Without both faces there is nothing to tween, so the result is simply switched on, still
    // with its sound.
    if (!RarerityIcon || !UnitIcon) {
        Show(UnitIcon, true);
        if (withItem) Show(ItemIcon, true);
        PlaySe(kFlipSe);
        co_return;
    }
    auto sequence = plat::Tweens::NewSequence();
    // Appended steps run one after another: 0.2 s to shrink the hidden face, then 0.1 s to grow
    // the new one, about 0.3 s in all.
    sequence.Append(plat::Tweens::Scale(RarerityIcon, 0.0f, kHideSeconds));
    const auto unit = UnitIcon, item = ItemIcon;
    auto grow = plat::Tweens::Scale(UnitIcon, 1.0f, kShowSeconds);
    // Activation and sound wait for the start of the second step, so the new faces stay hidden
    // while the old one shrinks. The callback works on copies of the refs rather than on this
    // component.
    grow.OnStart([unit, item, withItem] {
        Show(unit, true);
        if (withItem) Show(item, true);
        PlaySe(kFlipSe);
    });
    sequence.Append(grow);
    // Join runs the item's growth alongside the unit's instead of after it.
    if (withItem && ItemIcon) sequence.Join(plat::Tweens::Scale(ItemIcon, 1.0f, kShowSeconds));
    auto played = TweenExt::GetAwaiter(sequence);
    co_await played;
}

void GachaResultIconData::ViewDetail() {
    if (!IsDetail || !unitData) return;
    // The unit is a parameter and nothing is captured, because a coroutine keeps its parameters in
    // its own frame, while captures would end with the lambda object when ViewDetail returns.
    auto open = [](MasterRef<ClientUnitData::Data> unit) -> plat::Task<> {
        std::shared_ptr<plat::Template> prefab;
        auto home = HomeManager::Instance();
        auto place = gacha::Place<GachaUnitDetailPopup>(
            std::string(kDetailTemplate), home ? home->GetTransform() : plat::Ref<plat::Transform>(), prefab);
        auto popup = co_await place;
        if (popup) {
            auto init = popup->Init(*unit);
            co_await init;
        }
        gacha::Release(prefab);
    };
    open(unitData).Forget();
}

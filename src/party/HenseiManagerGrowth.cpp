/*
 * Runs the growth actions of the catalog screen: reinforcing a unit with items, awakening it,
 * opening the ticket exchange and loading the particle effects these actions play. The unit and
 * ticket entry points start a coroutine through Logged and Forget, so the caller returns at once
 * and an exception ends in the log. Both spending steps ask the server first, then take the spent
 * items out of UserManager::Items, store the new unit and replay the change on screen.
 * LoadGrowthEffects has to run before the effects can be seen, because Play skips one that is
 * still null.
 */
#include <fmt/format.h>

#include <exception>
#include <string>
#include <utility>

#include "data/master/ClientExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "net/PartyUnitService.h"
#include "party/HenseiAwakening.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiManager.h"
#include "party/HenseiReinforce.h"
#include "party/HenseiUnitIcon.h"
#include "party/ItemManager.h"
#include "party/PartyWidgets.h"
#include "party/TicketExchange.h"
#include "platform/async/Delay.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ui/WidgetTweens.h"
#include "shell/HomeManager.h"
#include "shell/PlayerRankStep.h"

namespace {

// Length of one slider step. Steps run one after another, so a gain of three levels plays four of
// them and takes 1.2 seconds.
constexpr float kStepSeconds = 0.3f;
constexpr float kTextSeconds = 0.1f;
// This slot of the system voice table is overwritten with the unit's own clip before it is played,
// while slot 43 is played as it stands.
constexpr int kAwakeningVoiceSlot = 42;
constexpr int kMaxLevelUpVoice = 43;
constexpr int kFinalAwakening = 10;

// False when no popup is visible. The catalog buttons ask this first, so that a second press does
// not open the same popup again.
bool Showing(std::string_view name) {
    const auto current = plat::PopupManager::CurrentVisibleQueuePopup();
    return current && current->PopupName() == name;
}

// The panel comes down on every way out, a throw included.
ScopeGuard RaisePanel() {
    // The caller has to keep the returned guard in a local variable: a dropped guard would lower
    // the panel at once.
    if (auto home = HomeManager::Instance()) home->SetPanel(true);
    return ScopeGuard([] {
        // Looked up afresh, because several awaits may lie between raising and lowering and the
        // earlier pointer may no longer hold.
        if (auto home = HomeManager::Instance()) home->SetPanel(false);
    });
}

void Play(const plat::Ref<plat::ParticleSystem>& effect) {
    if (effect) effect->Play();
}

// The popup's object from the popup manager, shown, with its component.
template <class C>
plat::Ref<C> ShowPopup(std::string_view name) {
    // The result is empty when the popup or its component is missing, so callers test it before
    // calling Init. The popup is shown before the component is looked up.
    auto popup = plat::PopupManager::GetPopup(name);
    if (!popup) return {};
    popup->Show();
    plat::log::Info(popup->GetGameObject()->Name());
    return popup->GetGameObject()->template GetComponent<C>();
}

// A step started and left: a failure is logged rather than lost.
plat::Task<> Logged(plat::Task<> step, std::string what) {
    // Both arguments are taken by value, so they live in the coroutine's frame after the entry
    // point that started it has returned.
    try {
        co_await step;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("{}: {}", what, e.what()));
    }
}

}  // namespace

void HenseiManager::UnitCatalogReinforce() {
    if (Showing(HenseiReinforce::kPopup)) return;
    Logged(OpenReinforce(), "HenseiManager.UnitCatalogReinforce").Forget();
}

plat::Task<> HenseiManager::OpenReinforce() {
    auto popup = ShowPopup<HenseiReinforce>(HenseiReinforce::kPopup);
    if (!popup || !CatalogUnitData) co_return;
    auto init = popup->Init(CatalogUnitData);
    co_await init;
}

void HenseiManager::WeaponCatalogReinforce() {
    if (auto popup = ShowPopup<HenseiReinforce>(HenseiReinforce::kPopup)) popup->Init(CatalogWeaponData);
}

// The map is moved into the coroutine, which goes on using it long after this call has ended.
void HenseiManager::UnitCatalogReinforce(std::int64_t unitSN, InsertionOrderedMap<std::int64_t, std::int32_t> dic) {
    Logged(UnitCatalogReinforceStep(unitSN, std::move(dic)), "HenseiManager.UnitCatalogReinforce").Forget();
}

// Sends the chosen count for each item SN, then brings the held stacks in line and plays the
// experience gain. The panel stays up through the request and the animation, since both are
// awaited while the guard is alive.
plat::Task<> HenseiManager::UnitCatalogReinforceStep(std::int64_t unitSN,
                                                     InsertionOrderedMap<std::int64_t, std::int32_t> dic) {
    auto panel = RaisePanel();
    auto call = Service::UnitReinforce(unitSN, dic);
    const auto res = co_await call;
    // Without a unit in the answer nothing local changes: stacks and unit stay as they were.
    if (!res || !res->UnitData) co_return;
    // The answer carries only the unit: the spent counts leave the held stacks here, so that the next
    // popup offers only what is left.
    auto items = ItemManager::Instance();
    for (const auto& [itemSN, count] : dic) {
        // Entries the player left at zero spent nothing, so their stacks are not touched.
        if (count <= 0) continue;
        auto& held = UserManager::Items;
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (!*it || (*it)->ItemSN != itemSN) continue;
            // A reference of its own keeps the stack usable after erase has taken it out of the
            // list, as Del still needs it.
            const auto stack = *it;
            // Five held and three spent leaves 2 and reports Use; three held and three spent
            // leaves 0, so the stack is erased and reported to Del. The clamp keeps a larger spend
            // from going negative.
            stack->Count = std::max(0, stack->Count - count);
            if (stack->Count == 0) {
                held.erase(it);
                if (items) items->Del(*stack);
            } else if (items) {
                items->Use(*stack);
            }
            // Erase makes the iterator invalid, so the search has to stop here; one stack is
            // charged per entry.
            break;
        }
    }
    auto expUp = UnitCatalogExpUp(res->UnitData);
    co_await expUp;
}

// Queues one slider step per level passed, stores the unit, waits for the sequence to finish and
// then redraws the catalog.
plat::Task<> HenseiManager::UnitCatalogExpUp(std::shared_ptr<UnitData> unit) {
    auto sequence = plat::Tweens::NewSequence();
    // Has to be read before UpdateUnit below, or the level difference could no longer be worked
    // out.
    const auto old = UserManager::GetUnit(unit->UnitSN);
    const int d = unit->Level - old->Level;
    Play(d >= 1 ? levelUp : enhancement);
    const auto table = ClientExpData::Instance();
    plat::Ref<plat::Slider> slider = CatalogUnitExpSlider;
    plat::Ref<plat::Text> levelText = CatalogUnitLevelText, expText = CatalogUnitExpText;
    // Both ends are included: going from level 5 to 7 gives d = 2 and visits the rows of 5, 6 and
    // 7. The first two fill the bar to the end and the last stops at the unit's experience. A
    // negative d queues nothing.
    for (int i = 0; d >= 0 && i <= d; ++i) {
        const auto e = table->FindLevelToExp(old->Level + i);
        if (!e || !slider) continue;
        const auto row = *e;
        // Runs when its step starts, not while the sequence is being built, because each level has
        // its own range on the same slider. The slider is tested again since it may be gone by
        // then.
        const auto reset = [slider, row] {
            if (!slider) return;
            slider->SetMinValue(static_cast<float>(row.Exp));
            slider->SetMaxValue(static_cast<float>(row.NextExp));
            slider->SetValue(static_cast<float>(row.Exp));
        };
        // Within one level the bar keeps its range and moves on from where it stands, so no reset
        // is needed. The text shows what is left to the next level: NextExp 500 and Exp 420 give
        // 80.
        if (d == 0) {
            sequence.Append(plat::Tweens::Value(slider, static_cast<float>(unit->Exp), kStepSeconds));
            if (expText)
                sequence.Join(
                    plat::Tweens::TypeText(expText, std::to_string(row.NextExp - unit->Exp), kTextSeconds, true));
        } else if (i < d) {
            // A level that is passed runs to its NextExp, and only then does the label move to the
            // next number.
            auto step = plat::Tweens::Value(slider, static_cast<float>(row.NextExp), kStepSeconds);
            step.OnStart(reset).OnComplete(
                [levelText, row] { party::SetText(levelText, std::to_string(row.Level + 1)); });
            sequence.Append(step);
        } else {
            auto step = plat::Tweens::Value(slider, static_cast<float>(unit->Exp), kStepSeconds);
            const int left = row.NextExp - unit->Exp;
            step.OnStart(reset).OnComplete([expText, left] { party::SetText(expText, std::to_string(left)); });
            sequence.Append(step);
        }
    }
    // Stored before the wait, so other screens read the new unit while the bar is still moving;
    // the steps already hold the numbers they need.
    UserManager::UpdateUnit(unit);
    auto played = TweenExt::GetAwaiter(sequence);
    co_await played;
    UnitCatalogSet(unit).Forget();
}

void HenseiManager::UnitCatalogAwakening() {
    if (Showing(HenseiAwakening::kPopup)) return;
    Logged(OpenAwakening(), "HenseiManager.UnitCatalogAwakening").Forget();
}

plat::Task<> HenseiManager::OpenAwakening() {
    auto popup = ShowPopup<HenseiAwakening>(HenseiAwakening::kPopup);
    if (!popup || !CatalogUnitData) co_return;
    auto init = popup->Init({}, CatalogUnitData);
    co_await init;
    TicketCountRefresh();
}

void HenseiManager::UnitCatalogAwakening(std::int64_t unitSN, std::function<void()> action) {
    Logged(UnitCatalogAwakeningStep(unitSN, std::move(action)), "HenseiManager.UnitCatalogAwakening").Forget();
}

// Awakens the unit on the server, takes off the items used, plays two effects with their voices,
// then redraws and applies the player's rank. The action is called last, so a missing unit or an
// exception on the way means it is not called.
plat::Task<> HenseiManager::UnitCatalogAwakeningStep(std::int64_t unitSN, std::function<void()> action) {
    auto panel = RaisePanel();
    auto call = Service::UnitAwakening(unitSN);
    const auto res = co_await call;
    if (!res || !res->UnitData) co_return;
    auto items = ItemManager::Instance();
    auto& held = UserManager::Items;
    // Here the answer itself names the spent items, unlike reinforcement, where the counts come
    // from the request.
    for (const auto& use : res->UseItems) {
        // The index is signed so that the countdown can reach -1 and end; an empty list is not
        // entered at all.
        for (auto i = static_cast<std::ptrdiff_t>(held.size()) - 1; i >= 0; --i) {
            const auto stack = held[static_cast<std::size_t>(i)];
            if (!stack || stack->ItemSN != use.ItemSN) continue;
            // With 5 held, a use of 2 leaves 3; with 2 held the stack is removed. With 1 held the
            // counts no longer agree with the server, and the throw ends the step before the unit
            // is stored.
            if (stack->Count > use.Count) {
                stack->Count -= use.Count;
                if (items) items->Use(*stack);
            } else if (stack->Count == use.Count) {
                if (items) items->Del(*stack);
                held.erase(held.begin() + i);
            } else {
                throw plat::InvalidOperationError("Item所持数不一致");
            }
            break;
        }
    }
    const auto unit = res->UnitData;
    UserManager::UpdateUnit(unit);
    // The unit may have a cell in either map, both or neither, so each label is updated on its
    // own.
    if (const auto it = unitDic.find(unit->UnitSN); it != unitDic.end() && it->second)
        party::SetText(it->second->AwakeningText, std::to_string(unit->Awakening));
    if (const auto it = unitIconDic.find(unit->UnitSN); it != unitIconDic.end() && it->second)
        party::SetText(it->second->AwakeningText, std::to_string(unit->Awakening));
    Play(awakening);
    const auto row = ClientUnitData::Instance()->Find(unit->UnitID);
    // The tenth awakening takes the second clip; at 9 the name still ends in Awakening1.
    const auto voice =
        fmt::format("Sound/{}/{}", row->Sound, unit->Awakening == kFinalAwakening ? "Awakening2" : "Awakening1");
    auto load = AssetLoader::Instance()->Load<plat::AudioClip>(voice);
    const auto clip = co_await load;
    if (auto sound = SoundManager::Instance()) {
        // The slot is shared by all units, so the clip has to be set before each playback or an
        // earlier unit's voice would be heard.
        sound->SetClip(SoundManager::Table::SystemVoice, kAwakeningVoiceSlot, clip);
        sound->PlaySystemVoice(kAwakeningVoiceSlot);
    }
    // Gives the first effect and voice their time before the second pair starts.
    auto first = plat::Delay(2200);
    co_await first;
    Play(maxLevelUp);
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(kMaxLevelUpVoice);
    auto second = plat::Delay(1000);
    co_await second;
    auto set = UnitCatalogSet(unit);
    co_await set;
    TicketCountRefresh();
    // Lowered by hand here instead of at the end of the scope, so that the panel is not up during
    // the rank step.
    panel.Lower();
    auto rank = PlayerRankStep::Apply(res->IsPlayerLevelUp, res->PlayerLevel, res->PlayerExp);
    co_await rank;
    if (action) action();
}

void HenseiManager::TicketExchange() {
    Logged(OpenTicketExchange(), "HenseiManager.TicketExchange").Forget();
}

plat::Task<> HenseiManager::OpenTicketExchange() {
    auto open = TicketExchangeFlow::Open<::TicketExchange>(TicketExchangeFlow::kFirstView);
    auto popup = co_await open;
    auto init = popup->Init({});
    co_await init;
}

plat::Task<> HenseiManager::LoadGrowthEffects() {
    auto loader = AssetLoader::Instance();
    // Each pair joins a member field with the name of its asset, so one loop can load all four,
    // one after the other.
    for (auto [slot, name] : {std::pair{&HenseiManager::ambEnhancementGo, "Enhancement"},
                              {&HenseiManager::ambLevelUpGo, "LevelUp"},
                              {&HenseiManager::ambAwakeningGo, "Awakening"},
                              {&HenseiManager::ambMaxLevelUpGo, "MaxlevelUp"}}) {
        auto load = loader->Load<plat::Template>(name);
        this->*slot = co_await load;
    }
    struct Placing {
        std::shared_ptr<plat::Template> prefab;
        plat::Ref<plat::Transform> parent;
        plat::Vector3 scale, position;
    };
    const auto image = CatalogUnitImage ? CatalogUnitImage->GetTransform() : plat::Ref<plat::Transform>();
    const auto catalog = _UnitCatalog ? _UnitCatalog->GetTransform() : plat::Ref<plat::Transform>();
    // Scale and position are set after parenting and are local, so the numbers below are relative
    // to the image or the catalog.
    const auto place = [](const Placing& p) {
        auto instance = plat::Instantiate(*p.prefab, p.parent, true);
        instance->GetTransform()->SetLocalScale(p.scale);
        instance->GetTransform()->SetLocalPosition(p.position);
        return instance;
    };
    // Enhancement and level-up share one spot on the unit image, as only one of them plays per
    // reinforcement. The awakening effect hangs on the catalog instead.
    enhancementGo = place({ambEnhancementGo, image, {100, 100, 1}, {85, -205, 0}});
    enhancement = enhancementGo->GetComponent<plat::ParticleSystem>();
    levelUpGo = place({ambLevelUpGo, image, {100, 100, 1}, {85, -205, 0}});
    levelUp = levelUpGo->GetComponent<plat::ParticleSystem>();
    awakening = place({ambAwakeningGo, catalog, {100, 100, 1}, {0, 1.5f, 1}})->GetComponent<plat::ParticleSystem>();
    maxLevelUp = place({ambMaxLevelUpGo, image, {125, 125, 125}, {0, -225, 1}})->GetComponent<plat::ParticleSystem>();
}

/*
 * Runs a prize wheel whose outcome is fixed before it turns. SetRoulette stores the award, builds
 * a sector for each candidate and drives the spin by timers; Update turns the wheel on each call
 * and brakes it once isStop is set. When the speed drops below the limit, Settle turns the awarded
 * sector into place and ShowResult either starts the owner's coin count-up or opens a popup. Both
 * ways lead to Finish, which removes the overlay and tells the owner that the drop display is
 * over. RegisterTemplates builds the object trees, whose child order the other methods rely on.
 */
#include "quests/RouletteController.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

#include "data/master/ClientItemData.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "foundation/TweenExt.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace {

// The ObjectType whose pictures come from the weapon atlas; other types use the item atlas.
constexpr int kWeapon = 21;

// Accepts an empty reference, so a layout may leave out a button.
void Show(const plat::Ref<plat::Button>& button, bool on) {
    if (button) button->GetGameObject()->SetActive(on);
}

// The item's picture; a candidate without an item row is logged and keeps the template's picture.
plat::Task<> Picture(plat::Ref<plat::Image> image, int itemID) {
    // The row supplies both the atlas choice and the thumbnail name, so nothing can be loaded
    // without it.
    const auto item = ClientItemData::Instance()->Find(itemID);
    if (!item) {
        plat::log::Error(fmt::format("RouletteController: item {} is not in the item table", itemID));
        co_return;
    }
    const std::string atlas(item->ObjectType == kWeapon ? ConstData::WeaponIconAtlas : ConstData::ItemIconAtlas);
    auto get = AtlasManager::Get(atlas, item->Thumbnail);
    auto sprite = co_await get;
    // The image may have been destroyed during the load, or never given, so it is tested only now.
    if (image) image->SetSprite(sprite);
}

// Yields an empty reference for a missing parent or child, so lookups can be chained and tested
// once at the end.
plat::Ref<plat::Transform> ChildOf(const plat::Ref<plat::Transform>& parent, int index) {
    return parent && parent->ChildCount() > index ? parent->GetChild(index) : plat::Ref<plat::Transform>();
}

}  // namespace

// Use it once for each controller: sectors and click handlers are added and not cleared. After
// each wait it checks self, since the overlay may have been removed meanwhile. The task ends when
// braking begins, not when the result is shown; the owner learns of the end through SetDropEff.
plat::Task<> RouletteController::SetRoulette(std::vector<ClientStageDropItemData::Data> list, int dropItemID,
                                             int dropItemCount, IRouletteOwner* owner, bool daily) {
    plat::Ref<RouletteController> self(this);
    (daily ? resultPopup_Daily : resultPopup) = owner;
    RouletteList = std::move(list);
    DropItemID = dropItemID;
    DropItemCount = dropItemCount;
    if (parentRect) {
        parentRect->SetAnchorMax({0.5f, 0.5f});
        parentRect->SetAnchorMin({0.5f, 0.5f});
        parentRect->SetLocalScale({1, 1, 1});
    }
    // Sorts the wheel on its own, in the Popup layer at order 201, instead of with its parent
    // canvas.
    if (canvas) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("Popup");
        canvas->SetSortingOrder(201);
    }
    const int n = static_cast<int>(RouletteList.size());
    isPlaying = false;
    isStop = false;
    isDaily = daily;
    // All three start hidden, because this method starts and stops the wheel itself.
    Show(startButton, false);
    Show(stopButton, false);
    Show(retryButton, false);
    if (n == 0) {
        // Nothing to spin: the award is shown at once, so the screen's drop wait still ends.
        plat::log::Error("RouletteController: no candidates; the wheel is skipped");
        ShowResult();
        co_return;
    }
    // The return above keeps n from being zero here. Four candidates give 90 degrees each.
    rotatePerRoulette = 360.0f / n;
    for (int i = 0; i < n; ++i) {
        if (!rouletteImage || !imageParentTransform) break;
        auto sector = plat::Instantiate(*rouletteImage, imageParentTransform);
        auto image = sector->GetComponent<plat::Image>();
        // Sectors are stacked, each filled less than the one before. With four candidates the
        // fills are 1, 0.75, 0.5 and 0.25, so each later one leaves a quarter of the one beneath
        // it in view.
        image->SetFillAmount(1.0f / n * (n - i));
        const auto holder = ChildOf(sector->GetTransform(), 0);
        const auto icon = ChildOf(holder, 0);
        auto draw = Picture(icon ? icon->GetGameObject()->GetComponent<plat::Image>() : plat::Ref<plat::Image>(),
                            RouletteList[i].ItemID);
        co_await draw;
        if (!self) co_return;
        // Turning the holder swings the icon round the centre to the middle of its slice: 45, 135,
        // 225 and 315 degrees for four candidates.
        if (holder) holder->SetLocalEulerAngles({0, 0, IconAngle(i, n)});
    }
    if (startButton)
        startButton->Clicked().AddListener([self] {
            if (self) self->StartOnClick();
        });
    if (stopButton)
        stopButton->Clicked().AddListener([self] {
            if (self) self->StopOnClick();
        });
    if (retryButton)
        retryButton->Clicked().AddListener([self] {
            if (self) self->RetryOnClick();
        });
    // The pause of 1500 ms starts only after the icons are loaded, so loading time does not eat
    // into it.
    auto wait = plat::Delay(kWaitMs);
    co_await wait;
    if (!self) co_return;
    // The speed has to be set before Update next sees isPlaying: a speed of 0 is below kStopSpeed
    // and would settle the wheel at once.
    rouletteSpeed = kSpeed;
    isPlaying = true;
    auto spin = plat::Delay(kSpinMs);
    co_await spin;
    if (!self) co_return;
    // A random factor varies how long the wheel takes to slow down; it has no influence on the
    // award.
    slowDownSpeed = plat::Random::Range(0.92f, 0.98f);
    isStop = true;
}

// Turns by rouletteSpeed degrees a call, so the pace follows the frame rate.
void RouletteController::Update() {
    if (!isPlaying || !roulette) return;
    roulette->GetTransform()->Rotate({0, 0, rouletteSpeed});
    // The counter also runs during free spin, so braking can start soon after isStop is set, then
    // acts on every fourth call. The factor itself shrinks, so braking gets harder: from speed 14
    // and factor 0.95 the speed becomes 13.3; a DeltaTime of 0.016 lowers the factor to 0.946, and
    // the next step gives about 12.58.
    if (++frameCount >= 4 && isStop) {
        rouletteSpeed *= slowDownSpeed;
        slowDownSpeed += -0.25f * plat::Time::DeltaTime();
        frameCount = 0;
    }
    if (rouletteSpeed < kStopSpeed) {
        // Cleared before Settle starts, so later calls return early and the wheel settles once.
        isPlaying = false;
        Settle().Forget();
    }
}

// The first candidate with the awarded ID wins if there are duplicates. Its resting angle is the
// negative of its icon angle: index 2 of 4 has its icon at 225 and rests at -225, which brings the
// icon to zero. Without a match, index -1 gives 45, the same position as the last sector's -315.
plat::Task<> RouletteController::Settle() {
    plat::Ref<RouletteController> self(this);
    int index = -1;
    for (std::size_t i = 0; i < RouletteList.size(); ++i)
        if (RouletteList[i].ItemID == DropItemID) {
            index = static_cast<int>(i);
            break;
        }
    auto turn = plat::Tweens::RotateZ(roulette->GetTransform(),
                                      SettleAngle(index, static_cast<int>(RouletteList.size())), 1.0f);
    co_await TweenExt::GetAwaiter(turn);
    if (self) ShowResult();
}

// Coins need no popup: the owner counts them up and the overlay closes right away. For other items
// Finish waits for the popup's close button.
void RouletteController::ShowResult() {
    if (IsCoin(DropItemID)) {
        if (auto* owner = Owner()) owner->AddMoneyUp();
        Finish();
        return;
    }
    RouletteResultPopup(DropItemID, DropItemCount).Forget();
}

// The overlay goes and the owner's drop wait ends together.
void RouletteController::Finish() {
    // Read before the overlay is destroyed, because Owner looks at this component's own fields.
    auto* owner = Owner();
    if (auto parent = GetTransform()->Parent()) plat::Destroy(parent->GetGameObject());
    if (owner) owner->SetDropEff();
}

// Works on the popup by child position: the panel is child 1, and its children are text, image and
// close button in that order. RegisterTemplates must keep to this order.
plat::Task<> RouletteController::RouletteResultPopup(int dropItemID, int dropItemCount) {
    plat::Ref<RouletteController> self(this);
    const auto prefab = plat::assets::Resources::Load<plat::Template>(kResultPopup);
    if (!prefab) {
        plat::log::Error(fmt::format("The template \"{}\" is not packaged", kResultPopup));
        // There will be no close button to press, so the owner is released here.
        Finish();
        co_return;
    }
    auto popup = plat::Instantiate(*prefab, GetTransform());
    const auto panel = ChildOf(popup->GetTransform(), 1);
    const auto text = ChildOf(panel, 0), image = ChildOf(panel, 1), close = ChildOf(panel, 2);
    // Connected before the animation, so the popup can be closed while it is still growing; the
    // checks after each wait allow for that.
    if (auto button = close ? close->GetGameObject()->GetComponent<plat::Button>() : plat::Ref<plat::Button>())
        button->Clicked().AddListener([self, popup] {
            if (popup) plat::Destroy(popup);
            if (self) self->Finish();
        });
    if (!panel) co_return;
    // The panel starts at zero scale in the template and grows to 0.7 in 0.3 seconds.
    auto grow = plat::Tweens::Scale(panel, 0.7f, 0.3f);
    co_await TweenExt::GetAwaiter(grow);
    if (!self || !popup) co_return;
    auto draw =
        Picture(image ? image->GetGameObject()->GetComponent<plat::Image>() : plat::Ref<plat::Image>(), dropItemID);
    co_await draw;
    const auto item = ClientItemData::Instance()->Find(dropItemID);
    if (!self || !popup || !item || !text) co_return;
    // A name "Potion" with a count of 3 reads "Potion 3個". Without an item row the text is left as
    // it was.
    if (auto label = text->GetGameObject()->GetComponent<plat::Text>())
        label->SetText(item->Name + " " + std::to_string(dropItemCount) + "個");
}

// The manual counterpart of the timed start. The stop button follows 1500 ms later, so the wheel
// turns for a while before it can be stopped.
void RouletteController::StartOnClick() {
    rouletteSpeed = kSpeed;
    Show(startButton, false);
    StopButtonLater().Forget();
    isPlaying = true;
}

plat::Task<> RouletteController::StopButtonLater() {
    plat::Ref<RouletteController> self(this);
    auto wait = plat::Delay(kWaitMs);
    co_await wait;
    if (self) ShowStopButton();
}

// Only lets Update begin braking, with the same random range as the timed stop; the wheel still
// runs down and settles.
void RouletteController::StopOnClick() {
    slowDownSpeed = plat::Random::Range(0.92f, 0.98f);
    isStop = true;
    Show(stopButton, false);
}

// Reloads the active scene by name, so the whole scene starts over and not just the wheel.
void RouletteController::RetryOnClick() {
    plat::SceneManager::LoadScene(plat::SceneManager::GetActiveScene().Name());
}

void RouletteController::ShowStopButton() {
    Show(stopButton, true);
}

// Sibling order matters: the controller's object comes third under the overlay root, and Finish
// destroys that root as its parent. The pointer is a sibling of the controller's object, so it
// stands still while the wheel turns.
void RouletteController::RegisterTemplates() {
    using plat::GameObject;
    auto& content = plat::assets::Content::Instance();
    content.RegisterResource(
        std::string(kOverlay),
        plat::Template{"BattleResult_Roulette", [](plat::Ref<GameObject> root) {
                           GameObject::Create("Backdrop", root->GetTransform())->AddComponent<plat::Image>();
                           GameObject::Create("Pointer", root->GetTransform())->AddComponent<plat::Image>();
                           auto body = GameObject::Create("Roulette", root->GetTransform());
                           auto controller = body->AddComponent<RouletteController>();
                           // Laid out stretched over the canvas and shrunk, as the overlay's frame comes.
                           controller->parentRect = body->GetTransform();
                           controller->parentRect->SetAnchorMin({0, 0});
                           controller->parentRect->SetAnchorMax({1, 1});
                           controller->parentRect->SetLocalScale({0, 0, 1});
                           controller->canvas = body->AddComponent<plat::Canvas>();
                           controller->roulette = GameObject::Create("Wheel", body->GetTransform());
                           // Sectors hang below the wheel object, so turning the wheel carries
                           // slices and icons along.
                           controller->imageParentTransform =
                               GameObject::Create("Sectors", controller->roulette->GetTransform())->GetTransform();
                           controller->rouletteImage =
                               std::make_shared<plat::Template>("RouletteSector", [](plat::Ref<GameObject> sector) {
                                   auto image = sector->AddComponent<plat::Image>();
                                   // The fill amount set by SetRoulette shows only on an image of
                                   // the filled type.
                                   image->SetType(plat::ImageType::Filled);
                                   image->SetFillMethod(plat::FillMethod::Radial360);
                                   // SetRoulette reaches the icon as first child of the sector's
                                   // first child, so nothing may be put before either.
                                   auto holder = GameObject::Create("IconHolder", sector->GetTransform());
                                   GameObject::Create("Icon", holder->GetTransform())->AddComponent<plat::Image>();
                               });
                           for (const char* name : {"StartButton", "StopButton", "RetryButton"}) {
                               auto button =
                                   GameObject::Create(name, body->GetTransform())->AddComponent<plat::Button>();
                               // Compared as string_view so that the text is compared and not the
                               // pointers.
                               if (std::string_view(name) == "StartButton")
                                   controller->startButton = button;
                               else if (std::string_view(name) == "StopButton")
                                   controller->stopButton = button;
                               else
                                   controller->retryButton = button;
                           }
                       }});
    content.RegisterResource(
        std::string(kResultPopup),
        plat::Template{"RouletteResultPopup", [](plat::Ref<GameObject> root) {
                           GameObject::Create("Overlay", root->GetTransform())->AddComponent<plat::Image>();
                           auto panel = GameObject::Create("Panel", root->GetTransform());
                           panel->GetTransform()->SetLocalScale({0, 0, 1});
                           GameObject::Create("Text", panel->GetTransform())->AddComponent<plat::Text>();
                           GameObject::Create("Image", panel->GetTransform())->AddComponent<plat::Image>();
                           GameObject::Create("CloseButton", panel->GetTransform())->AddComponent<plat::Button>();
                       }});
}

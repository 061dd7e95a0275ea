/*
 * Builds the tutorials' object trees in code and registers them as templates with the content
 * store. A template pairs a name with a callback that takes a root object, adds the tutorial
 * component to it, creates the children and stores them in the component's public references,
 * which the component uses from then on. The guided tutorials share BuildNavigator and Tap, the
 * picture tutorials share Pages, and Equipment combines the two. Register ties it together and has
 * to run before one of these names is loaded.
 */
#include "tutorial/TutorialContent.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "party/PartyWidgets.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/PictureTutorial.h"
#include "tutorial/TutorialEquipment.h"
#include "tutorial/TutorialGacha.h"
#include "tutorial/TutorialGachaPlayer.h"
#include "tutorial/TutorialHensei.h"
#include "tutorial/TutorialPresent.h"

namespace {

using party::Child;
using party::Widget;
using plat::GameObject;
using plat::Ref;
using plat::TapGesture;

// The films share one length. The draw player waits until the clip's normalized time reaches 1, so
// at normal speed this is also how long the player sees the film.
constexpr float kFilmSeconds = 3.0f;
// Joined to "Gacha_Once_" these give the clip names, such as "Gacha_Once_NtoG".
// TutorialGachaPlayer::Init builds its clip name the same way from the chosen film's suffix; a
// suffix absent here has no clip, and the result then follows without a film.
constexpr const char* kFilmSuffixes[] = {"N", "G", "NtoG", "GtoR", "NtoGR", "NtoR", "R"};

// Carries the built objects back to the template callbacks. They copy them one by one because the
// components name their fields differently, such as OverlayObj in TutorialGacha and Overlay in
// TutorialPresent.
struct Navigator {
    Ref<GameObject> overlay, olbrin, frame, messageObj;
    Ref<plat::Text> message;
};

// The darkening layer, the host, the speech frame and its text; all shown at the start.
Navigator BuildNavigator(const Ref<GameObject>& root, const std::string& text) {
    Navigator n;
    n.overlay = Child(root, "Overlay");
    // Callers add their tapGesture to this same object, so the layer that covers the screen is
    // also the target for the steps that go on with a tap anywhere.
    n.overlay->AddComponent<plat::Image>()->SetBlocksScreen(true);
    n.olbrin = Child(root, "Olbrin");
    n.frame = Child(root, "MessageFrame");
    n.messageObj = Child(root, "MessageObj");
    n.message = Widget<plat::Text>(n.messageObj, "Message");
    n.message->SetText(text);
    return n;
}

// A tap target: a gesture on its own object (a mask's hole or a screen zone).
Ref<TapGesture> Tap(const Ref<GameObject>& parent, const std::string& name, bool active = true) {
    // Targets are left active because their mask is what gets switched: a hidden mask takes its
    // target with it.
    return Child(parent, name, active)->AddComponent<TapGesture>();
}

plat::Template Gacha() {
    return {"Tutorial_Gacha", [](Ref<GameObject> root) {
                auto t = root->AddComponent<TutorialGacha>();
                const auto n = BuildNavigator(root, "よく頑張ったわね");
                t->OverlayObj = n.overlay;
                t->OlbrinObj = n.olbrin;
                t->MessageFrameObj = n.frame;
                t->MessageObj = n.messageObj;
                t->Message = n.message;
                t->tapGesture = n.overlay->AddComponent<TapGesture>();
                // The masks and zones start hidden; TutorialGacha shows the icon mask in Phase2,
                // the start mask in Phase3 and the two zones in Phase4.
                t->GachaIconMask = Child(root, "GachaIconMask", false);
                t->tapGestureGachaIcon = Tap(t->GachaIconMask, "GachaIcon");
                t->GachaStartMask = Child(root, "GachaStartMask", false);
                t->tapGestureGachaStart = Tap(t->GachaStartMask, "GachaStart");
                t->GachaResultMask = Child(root, "GachaResultMask", false);
                // The zones lie over the draw player's buttons: retry over redraw, OK over accept.
                t->RetryTap = Child(root, "RetryTap", false);
                t->tapGestureRetry = t->RetryTap->AddComponent<TapGesture>();
                t->OkTap = Child(root, "OkTap", false);
                t->tapGestureOk = t->OkTap->AddComponent<TapGesture>();
            }};
}

plat::Template GachaRoot() {
    return {std::string(TutorialGachaPlayer::kTemplate), [](Ref<GameObject> root) {
                // Scaled to nothing in x and y, the player stays out of sight while Place and Init
                // are still loading its icon. Play sets the scale back to 1.
                root->GetTransform()->SetLocalScale({0, 0, 1});
                auto player = root->AddComponent<TutorialGachaPlayer>();
                auto animation = root->AddComponent<plat::Animation>();
                // The clip is not known until Init has chosen it, so Play starts it by name.
                animation->SetPlayAutomatically(false);
                for (const char* suffix : kFilmSuffixes) {
                    const std::string name = std::string("Gacha_Once_") + suffix;
                    // Registered under its own name, since the player starts the clip and looks up
                    // its state by that string.
                    animation->AddClip(plat::AnimationClip::Make(name, kFilmSeconds), name);
                }
                player->animation = animation;
                auto result = Child(root, "Result");
                // The panel stays at zero scale during the film; WaitFinish scales it up
                // afterwards. The icons go into Content beneath it and so appear with it.
                result->GetTransform()->SetLocalScale({0, 0, 1});
                player->Result = result->GetTransform();
                player->Content = Child(result, "Content")->GetTransform();
                player->Close = Widget<plat::Button>(result, "Close");
                // Both buttons stay dead until WaitFinish enables them after the reveal, so a
                // press cannot redraw or accept in the middle of the film.
                player->Close->SetInteractable(false);
                player->Retry = Widget<plat::Button>(result, "Retry");
                player->Retry->SetInteractable(false);
            }};
}

plat::Template Hensei() {
    return {"Tutorial_Hensei", [](Ref<GameObject> root) {
                auto t = root->AddComponent<TutorialHensei>();
                const auto n = BuildNavigator(root, "");
                t->Overlay = n.overlay;
                t->Olbrin = n.olbrin;
                t->MessageFrame = n.frame;
                t->MessageObj = n.messageObj;
                t->Message = n.message;
                t->tapGesture = n.overlay->AddComponent<TapGesture>();
                // Pointers to the component's own fields let one loop fill them: index 0 creates
                // "Mask1" and index 9 creates "Mask10".
                Ref<GameObject>* masks[] = {&t->Mask1, &t->Mask2, &t->Mask3, &t->Mask4, &t->Mask5,
                                            &t->Mask6, &t->Mask7, &t->Mask8, &t->Mask9, &t->Mask10};
                // Mask1 alone starts active, as the first target. The loop has to come before the
                // Tap calls, which use the masks as parents.
                for (int i = 0; i < 10; ++i) *masks[i] = Child(root, "Mask" + std::to_string(i + 1), i == 0);
                // Each target's gesture sits in the hole of the mask that shows it.
                t->tapGestureHensei = Tap(t->Mask1, "Hensei");
                // Mask2 is passed over here and Mask5 further down; neither gets a target.
                t->tapGestureUnits = Tap(t->Mask3, "Units");
                t->tapGesturePartyUnit = Tap(t->Mask4, "PartyUnit");
                t->tapGestureWeapon = Tap(t->Mask6, "Weapon");
                t->tapGestureHensei_2 = Tap(t->Mask7, "Hensei_2");
                t->tapGestureUnitList = Tap(t->Mask8, "UnitList");
                t->tapGestureAwakening = Tap(t->Mask9, "Awakening");
                t->tapGestureAwakeningDone = Tap(t->Mask10, "AwakeningDone");
            }};
}

plat::Template Present() {
    return {"Tutorial_Present", [](Ref<GameObject> root) {
                auto t = root->AddComponent<TutorialPresent>();
                const auto n = BuildNavigator(root, "プレゼントが届いているわ");
                t->Overlay = n.overlay;
                t->Olbrin = n.olbrin;
                t->MessageFrame = n.frame;
                t->MessageObj = n.messageObj;
                t->Message = n.message;
                t->tapGesture = n.overlay->AddComponent<TapGesture>();
                // Three hidden masks with one target apiece, so showing a mask also makes its
                // target available.
                t->Mask1 = Child(root, "Mask1", false);
                t->tapGesturePresent = Tap(t->Mask1, "Present");
                t->Mask2 = Child(root, "Mask2", false);
                t->tapGesturePresent2 = Tap(t->Mask2, "Present2");
                t->Mask3 = Child(root, "Mask3", false);
                t->tapGestureClose = Tap(t->Mask3, "Close");
            }};
}

// The picture, the page button (bound to BattleBtn) and its caption.
template <class T>
Ref<T> Pages(const Ref<GameObject>& root) {
    // T has to derive from PictureTutorial, whose image, BtnText and BattleBtn are used below. The
    // component is returned so that a caller such as Equipment can add to it.
    auto t = root->AddComponent<T>();
    Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
    t->image = Widget<plat::Image>(root, "Image");
    auto button = Widget<plat::Button>(root, "Button");
    t->BtnText = Widget<plat::Text>(button->GetGameObject(), "Text");
    t->BtnText->SetText("次へ");
    // The listener tests its reference because End destroys the object. The task is started and
    // not awaited, as a click listener cannot wait for it.
    button->Clicked().AddListener([t] {
        if (t) t->BattleBtn().Forget();
    });
    return t;
}

// For tutorials that need nothing beyond the pictures, so the component Pages returns is dropped.
template <class T>
plat::Template PagesTemplate(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) { Pages<T>(root); }};
}

plat::Template Equipment() {
    return {"Tutorial_Equipment", [](Ref<GameObject> root) {
                auto t = Pages<TutorialEquipment>(root);
                // The lower-case image is the component and Image the object carrying it; End
                // hides the whole object.
                t->Image = t->image->GetGameObject();
                // Pages keeps the button's caption but not the button, so it is found again by the
                // name Pages gave it.
                t->Button = root->GetTransform()->Find("Button")->GetGameObject();
                const auto n = BuildNavigator(root, "装備はクエストでドロップするわ");
                // BuildNavigator leaves its objects shown, but here the pictures come first.
                // TutorialEquipment::End shows these once the pictures are done.
                for (const auto& hidden : {n.overlay, n.olbrin, n.frame, n.messageObj}) hidden->SetActive(false);
                t->Overlay = n.overlay;
                t->Olbrin = n.olbrin;
                t->MessageFrame = n.frame;
                t->MessageObj = n.messageObj;
                t->Message = n.message;
                t->tapGesture = n.overlay->AddComponent<TapGesture>();
                // This mask has no target of its own: the step ends with a tap on the overlay.
                t->Mask1 = Child(root, "Mask1", false);
            }};
}

void Atlases(plat::assets::Content& content) {
    const std::pair<const char*, const char*> atlases[] = {
        {"TutorialBattleAtlas", "Tutorial_Battle{:02}"},
        {"TutorialAttributeAtlas", "Tutorial_Attribute{:02}"},
        {"TutorialERouletteAtlas", "Tutorial_ERoulette{:02}"},
        {"TutorialHouseAtlas", "Tutorial_House{:02}"},
        {"TutorialPassiveAtlas", "Tutorial_Passive{:02}"},
        {"TutorialTicketExchangeAtlas", "Tutorial_TicketExchange{:02}"},
        {"TutorialEquipmentAtlas", "Tutorial_Equipment{:02}"},
    };
    // Six names are made per atlas, however many pictures its tutorial shows:
    // "Tutorial_House{:02}" gives "Tutorial_House01" to "Tutorial_House06". The format comes from
    // the table at run time, hence fmt::runtime. TutorialWeapon has no row because it uses the
    // house atlas.
    for (const auto& [atlas, format] : atlases) {
        std::vector<std::string> names;
        for (int k = 1; k <= 6; ++k) names.push_back(fmt::format(fmt::runtime(format), k));
        content.AddAtlasSprites(atlas, names);
    }
}

}  // namespace

void TutorialContent::Register() {
    auto& content = plat::assets::Content::Instance();
    // Directory and name together form the path a caller loads, such as
    // "Scene/BreltPrefab/Tutorial_Hensei" in TutorialGachaPlayer::kHenseiTutorial; a change here
    // has to be made there too.
    const std::string dir = "Scene/BreltPrefab/";
    content.RegisterResource(dir + "Tutorial_Gacha", Gacha());
    content.RegisterResource(dir + "Tutorial_Hensei", Hensei());
    content.RegisterResource(dir + "Tutorial_Present", Present());
    content.RegisterResource(dir + "Tutorial_Equipment", Equipment());
    content.RegisterResource(dir + "Tutorial_TicketExchange",
                             PagesTemplate<TutorialTicketExchange>("Tutorial_TicketExchange"));
    content.RegisterResource(dir + "Tutorial_House", PagesTemplate<TutorialHouse>("Tutorial_House"));
    content.RegisterResource(dir + "Tutorial_Passive", PagesTemplate<TutorialPassive>("Tutorial_Passive"));
    content.RegisterResource(dir + "Tutorial_Battle", PagesTemplate<TutorialBattle>("Tutorial_Battle"));
    content.RegisterResource(dir + "Tutorial_Attribute", PagesTemplate<TutorialAttribute>("Tutorial_Attribute"));
    // The resource says EnemyRoulette where the atlas and sprites say ERoulette. They are separate
    // keys and need not match.
    content.RegisterResource(dir + "Tutorial_EnemyRoulette", PagesTemplate<TutorialRoulette>("Tutorial_EnemyRoulette"));
    // These last two are registered under their bare names, without the directory;
    // TutorialGachaPlayer::Place asks the asset loader for kTemplate in that form.
    content.RegisterTemplate(GachaRoot());
    content.RegisterTemplate(PagesTemplate<TutorialWeapon>(std::string(TutorialHensei::kTutorialWeapon)));
    Atlases(content);
}

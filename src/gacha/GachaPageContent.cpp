/*
 * Builds the gacha page and its templates in code. Register hands a page builder to ShellContent
 * and the templates, atlases and clips to the content registry. Each template pairs a name with a
 * callback that adds components and children to a bare root and stores them in the component's
 * fields; the popups and the player are later loaded by that same name and copied. The callbacks
 * wire only what needs no draw data, such as the cancel buttons, and leave the rest to each
 * component's Init.
 */
#include "gacha/GachaPageContent.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/master/ConstData.h"
#include "foundation/AnimationSpriteChanger.h"
#include "foundation/SoundManager.h"
#include "gacha/GachaFreePopup.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaPayPopup.h"
#include "gacha/GachaPlayer.h"
#include "gacha/GachaResultIconData.h"
#include "gacha/GachaUnitDetailPopup.h"
#include "gacha/GachaViewData.h"
#include "party/PartyWidgets.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteRenderer.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using party::Child;
using party::Widget;
using plat::GameObject;
using plat::Ref;

// Every film gets this length. GachaPlayer waits for the film to end, so this is also the wait
// before the result panel appears.
constexpr float kFilmSeconds = 3.0f;
constexpr float kEffectSeconds = 2.0f;
// Has to lie within kEffectSeconds, or the clip would end before the event that shows the picture.
constexpr float kPictureAt = 0.5f;  // when the effect puts the unit's picture on screen
// Must contain each suffix that GachaPlayer::FilmFor can return; a film without a clip here is
// logged and the results follow at once.
constexpr const char* kFilmSuffixes[] = {"N", "G", "NtoG", "GtoR", "NtoGR", "NtoR", "R"};

// Does nothing when the manager already exists, so a repeated call adds neither a second manager
// nor duplicate widgets.
void BuildPage(const HomePage& page) {
    if (page.Managers->GetComponent<GachaManager>()) return;
    auto manager = page.Managers->AddComponent<GachaManager>();
    manager->TicketCount = Widget<plat::Text>(page.Page, "TicketCount");
    manager->StoneCount = Widget<plat::Text>(page.Page, "StoneCount");
    // The rows hang under Scroll, Viewport, Content. GachaManager::Init destroys every child of
    // Content, so nothing permanent may be placed there.
    auto viewport = Child(Child(page.Page, "Scroll"), "Viewport");
    manager->Content = Child(viewport, "Content")->GetTransform();
}

// One gacha's row, with a button for a single draw and one for ten. Each button's image sits on
// the button's own object, while its text and free frame are children that start hidden, as the
// trailing false asks. The free text lies inside the free frame, so it shows and hides with it.
plat::Template Category() {
    return {std::string(GachaManager::kCategory), [](Ref<GameObject> root) {
                auto row = root->AddComponent<GachaViewData>();
                row->TopImage = Widget<plat::Image>(root, "TopImage");
                row->OneButton = Widget<plat::Button>(root, "OneButton");
                row->OneImage = row->OneButton->GetGameObject()->AddComponent<plat::Image>();
                row->OneText = Widget<plat::Text>(row->OneButton->GetGameObject(), "OneText", false);
                row->OneFreeFrame = Child(row->OneButton->GetGameObject(), "OneFreeFrame", false);
                row->OneFreeText = Widget<plat::Text>(row->OneFreeFrame, "OneFreeText");
                row->TenButton = Widget<plat::Button>(root, "TenButton");
                row->TenImage = row->TenButton->GetGameObject()->AddComponent<plat::Image>();
                row->TenText = Widget<plat::Text>(row->TenButton->GetGameObject(), "TenText", false);
                row->TenFreeFrame = Child(row->TenButton->GetGameObject(), "TenFreeFrame", false);
                row->TenFreeText = Widget<plat::Text>(row->TenFreeFrame, "TenFreeText");
                row->ProbabirityButton = Widget<plat::Button>(root, "ProbabirityButton");
                row->PickupButton = Widget<plat::Button>(root, "PickupButton");
            }};
}

// Adds what the popups share: an overlay that blocks the screen behind and a Content object for
// the widgets, which is returned. A PopupBase also gets both stored in its fields; the free popup
// passes null because it is a plain component without them.
Ref<GameObject> Frame(const Ref<GameObject>& root, PopupBase* popup) {
    auto overlay = Widget<plat::Image>(root, "Overlay");
    overlay->SetBlocksScreen(true);
    auto content = Child(root, "Content");
    if (popup) {
        popup->Overlay = overlay->GetGameObject();
        popup->ContentRoot = content;
    }
    return content;
}

// One builder serves both paying popups, since the fields it fills are declared in their common
// base. The play button gets no listener here: the payment, the gacha and the count are known only
// at Init, which calls BindPlay.
template <class Popup>
plat::Template PayPopup(std::string_view name) {
    return {std::string(name), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<Popup>();
                auto content = Frame(root, popup.Get());
                popup->GachaText1 = Widget<plat::Text>(content, "GachaText1");
                popup->CurrentReal = Widget<plat::Text>(content, "CurrentReal");
                popup->CurrentBonus = Widget<plat::Text>(content, "CurrentBonus");
                popup->AfterReal = Widget<plat::Text>(content, "AfterReal");
                popup->AfterBonus = Widget<plat::Text>(content, "AfterBonus");
                popup->PlayButton = Widget<plat::Button>(content, "PlayButton");
                // Cancel needs no draw data, so it is wired here. The listener holds a Ref and
                // tests it, as the popup may be gone by the time of a click.
                Widget<plat::Button>(content, "CancelButton")->Clicked().AddListener([popup] {
                    if (popup) popup->Close();
                });
            }};
}

plat::Template FreePopup() {
    return {std::string(GachaFreePopup::kTemplate), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<GachaFreePopup>();
                auto content = Frame(root, nullptr);
                popup->GachaText1 = Widget<plat::Text>(content, "GachaText1");
                // The question has no variable part, so it is set with the template; the remaining
                // count follows in Init.
                popup->GachaText1->SetText("無料ガチャを利用しますか？");
                popup->FreeCount = Widget<plat::Text>(content, "FreeCount");
                popup->PlayButton = Widget<plat::Button>(content, "PlayButton");
                Widget<plat::Button>(content, "CancelButton")->Clicked().AddListener([popup] {
                    if (popup) popup->Close();
                });
            }};
}

// Starts at scale 0 with the result panel shrunk, the skips hidden and the two end buttons locked.
plat::Template Root() {
    return {std::string(GachaPlayer::kTemplate), [](Ref<GameObject> root) {
                // Scale 0 keeps the presentation out of sight while GachaPlayer::Init loads and
                // fills the icons; Play sets it to 1.
                root->GetTransform()->SetLocalScale({0, 0, 1});
                auto player = root->AddComponent<GachaPlayer>();
                auto animation = root->AddComponent<plat::Animation>();
                // The film depends on the draw's rank, so it has to wait until GachaPlayer::Play
                // starts it by name.
                animation->SetPlayAutomatically(false);
                // Two prefixes and seven suffixes give 14 clips, for example
                // "Gacha_Tentimes_NtoGR". GachaPlayer::Init puts the same names together, so a
                // change to either part must be made in both places.
                for (const char* prefix : {"Gacha_Once_", "Gacha_Tentimes_"})
                    for (const char* suffix : kFilmSuffixes) {
                        const std::string name = std::string(prefix) + suffix;
                        animation->AddClip(plat::AnimationClip::Make(name, kFilmSeconds), name);
                    }
                player->animation = animation;
                auto result = Child(root, "Result");
                // WaitFinish grows the panel to full size once the film has ended.
                result->GetTransform()->SetLocalScale({0, 0, 1});
                player->Result = result->GetTransform();
                player->Content = Child(result, "Content")->GetTransform();
                player->Close = Widget<plat::Button>(result, "Close");
                // Close and Retry stay locked until WaitFinish has shown the last result; closing
                // earlier would destroy the player in the middle of its reveals.
                player->Close->SetInteractable(false);
                player->Retry = Widget<plat::Button>(result, "Retry");
                player->Retry->SetInteractable(false);
                player->Skip = Widget<plat::Button>(root, "Skip", false);
                player->AllSkip = Widget<plat::Button>(root, "AllSkip", false);
            }};
}

// The icon of one result. The rarity part is visible from the start, while the unit and item parts
// are both built, hidden and at scale 0, because the template cannot know which kind of result a
// copy will get.
plat::Template Icon() {
    return {std::string(GachaPlayer::kIconTemplate), [](Ref<GameObject> root) {
                auto icon = root->AddComponent<GachaResultIconData>();
                auto rarerity = Child(root, "RarerityIcon");
                icon->RarerityIcon = rarerity->GetTransform();
                icon->RarerityImage = rarerity->AddComponent<plat::Image>();
                auto unit = Child(root, "UnitIcon", false);
                unit->GetTransform()->SetLocalScale({0, 0, 1});
                icon->UnitIcon = unit->GetTransform();
                icon->UnitImage = Widget<plat::Image>(unit, "UnitImage");
                icon->FrameImage = Widget<plat::Image>(unit, "FrameImage");
                icon->AttributeFrameImage = Widget<plat::Image>(unit, "AttributeFrameImage");
                icon->ElementImage = Widget<plat::Image>(unit, "ElementImage");
                auto item = Child(root, "ItemIcon", false);
                item->GetTransform()->SetLocalScale({0, 0, 1});
                icon->ItemIcon = item->GetTransform();
                icon->ItemImage = Widget<plat::Image>(item, "ItemImage");
                // The button sits on the root, so the whole icon reacts to a click.
                root->AddComponent<plat::Button>()->Clicked().AddListener([icon] {
                    if (icon) icon->ViewDetail();
                });
            }};
}

// A reveal effect: its one state puts the unit's picture and name on screen partway through.
plat::Template Effect(std::string_view name) {
    return {std::string(name), [](Ref<GameObject> root) {
                auto changer = root->AddComponent<AnimationSpriteChanger>();
                changer->sprite = Widget<plat::SpriteRenderer>(root, "Standing");
                changer->nameSprite = Widget<plat::SpriteRenderer>(root, "Name");
                auto animation = root->AddComponent<plat::Animation>();
                animation->SetPlayAutomatically(false);
                // The event finds its handler by this string, so renaming the handler means
                // changing it here too; the compiler will not notice a mismatch.
                plat::AnimationEvent next;
                next.Time = kPictureAt;
                next.FunctionName = "AnimationSpriteNext";
                // The second argument is the state name under which the clip is added,
                // kDefaultState here, and not the clip's own name.
                animation->AddClip(plat::AnimationClip::Make("Default", kEffectSeconds, plat::WrapMode::Once, {next}),
                                   std::string(GachaResultIconData::kDefaultState));
            }};
}

plat::Template Detail() {
    return {std::string(GachaResultIconData::kDetailTemplate), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<GachaUnitDetailPopup>();
                auto content = Frame(root, popup.Get());
                popup->UnitImage = Widget<plat::Image>(content, "UnitImage");
                popup->ElementImage = Widget<plat::Image>(content, "ElementImage");
                popup->RarerityImage = Widget<plat::Image>(content, "RarerityImage");
                popup->TypeImage = Widget<plat::Image>(content, "TypeImage");
                // Each text field is paired with its child's name through a member pointer, so
                // another text needs just one more entry. The first entry spells out std::pair
                // because the element type is deduced from it; the braced ones after it convert.
                for (auto [field, label] : {std::pair{&GachaUnitDetailPopup::NameText, "NameText"},
                                            {&GachaUnitDetailPopup::LevelText, "LevelText"},
                                            {&GachaUnitDetailPopup::AwakeText, "AwakeText"},
                                            {&GachaUnitDetailPopup::HpText, "HpText"},
                                            {&GachaUnitDetailPopup::RecoverText, "RecoverText"},
                                            {&GachaUnitDetailPopup::AttackText, "AttackText"},
                                            {&GachaUnitDetailPopup::SpeedText, "SpeedText"},
                                            {&GachaUnitDetailPopup::SkillNameText, "SkillNameText"},
                                            {&GachaUnitDetailPopup::SkillDescText, "SkillDescText"},
                                            {&GachaUnitDetailPopup::SkillCostText, "SkillCostText"}})
                    (*popup).*field = Widget<plat::Text>(content, label);
                Widget<plat::Button>(content, "CloseButton")->Clicked().AddListener([popup] {
                    if (popup) popup->Close();
                });
            }};
}

// Both ends are included: 101 to 112 gives twelve names, and a from above to gives none. The
// format arrives as a runtime value, hence fmt::runtime, which moves the check of the format from
// compile time to the call, where a bad one throws.
std::vector<std::string> Numbered(const char* format, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(fmt::format(fmt::runtime(format), i));
    return names;
}

// Registers the sprite names under their atlases. Names that come from a shared constant or a
// ConstData function follow it when it changes; the literal ones must be kept equal to what the
// display code asks for.
void Atlases(plat::assets::Content& content) {
    content.AddAtlasSprites(std::string(GachaViewData::kIconAtlas),
                            {"Gacha_Button_Single", "Gacha_Button_Single_Free", "Gacha_Button_Single_Ticket",
                             "Gacha_Button_10Gacha", "Gacha_Button_10Gacha_Free", "Gacha_Button_10Gacha_Ticket"});
    content.AddAtlasSprites(std::string(GachaViewData::kBannerAtlas), {"GachaBanner_Standard", "GachaBanner_Tutorial"});
    std::vector<std::string> faces;
    // The same three rarities have an effect template in Register, so a further rarity has to be
    // added in both loops.
    for (int rarity : {3, 5, 7}) faces.emplace_back(ConstData::GachaRarerityFrame(rarity));
    content.AddAtlasSprites("GachaResultAtlas", faces);
    content.AddAtlasSprites("CharacterNameAtlas", Numbered("GachaName_{}", 101, 112));
    std::vector<std::string> elements;
    for (int element : {1, 2, 3}) elements.emplace_back(ConstData::AttributeIcon(element));
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), elements);
}

// The films' music and the reveals' (0 to 4); a clip already shipped stays.
void Music(plat::assets::Content& content) {
    // The upper bound is included, because kSsrMusic is itself a valid index. The films chosen by
    // FilmFor use 0 to 2 of this range.
    for (int index = 0; index <= GachaResultIconData::kSsrMusic; ++index) {
        const std::string path = SoundManager::ClipPath(SoundManager::Table::GachaBGM, index);
        // The load serves as an existence test: its result is dropped and only an absent clip is
        // registered.
        if (plat::assets::Resources::Load<plat::AudioClip>(path)) continue;
        // The clip is named after the last part of its path: "a/b/c" gives "c". Without a slash,
        // rfind returns npos, and adding 1 wraps to 0, so the whole path becomes the name.
        content.RegisterResource(path, plat::AudioClip::Make(path.substr(path.rfind('/') + 1), 5.0f));
    }
}

}  // namespace

// Must run before the page is opened or one of the templates is loaded, since both are looked up
// by name. BuildPage is only stored here, and the template callbacks likewise do their work when a
// copy is made, not at registration.
void GachaPageContent::Register() {
    ShellContent::RegisterPage(std::string(UIManager::kGacha), &BuildPage);
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(Category());
    content.RegisterTemplate(FreePopup());
    content.RegisterTemplate(PayPopup<GachaTicketPopup>(GachaTicketPopup::kTemplate));
    content.RegisterTemplate(PayPopup<GachaStonePopup>(GachaStonePopup::kTemplate));
    content.RegisterTemplate(Root());
    content.RegisterTemplate(Icon());
    // The name comes from EffectFor, so the lookup by rarity and the registration cannot drift
    // apart.
    for (int rarity : {3, 5, 7}) content.RegisterTemplate(Effect(GachaResultIconData::EffectFor(rarity)));
    content.RegisterTemplate(Detail());
    Atlases(content);
    Music(content);
}

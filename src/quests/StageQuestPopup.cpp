/*
 * Fills a stage popup from the stage's master row and the player's parties, then starts the battle
 * through the stage-start request. Init writes the texts, draws the deck by awaiting DeckChange,
 * and only then subscribes the dropdown and draws the enemies; later dropdown changes run
 * DeckChange again. Both share DrawSlot, which loads one slot's sprites in turn. The popup can be
 * destroyed during a wait, so code that touches members afterwards tests a plat::Ref to itself
 * first. StageManager::Build separately fills a list with rows from one loaded template.
 */
#include "quests/StageQuestPopup.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "data/master/ClientEnemyData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "quests/QuestReward.h"
#include "shell/InstanceNeighbours.h"
#include "shell/Neighbour.h"
#include "shell/UIManager.h"

namespace stage {

namespace {

// The part of a unit or enemy master row that a slot shows, so both kinds go through the same
// DrawSlot.
struct Look {
    int Rarerity, Element, BattleType;
    std::string Thumbnail;
};

// The image is tested after the load, since it may disappear while the sprite is on its way. The
// atlas name is only a view, so its text must outlive the call; the sprite name is owned.
plat::Task<> Draw(plat::Ref<plat::Image> image, std::string_view atlas, std::string sprite) {
    auto get = AtlasManager::Get(std::string(atlas), std::move(sprite));
    auto loaded = co_await get;
    if (image) image->SetSprite(loaded);
}

// Both arguments are taken by value because the coroutine still reads them after the caller's loop
// has moved on or its locals are gone.
plat::Task<> DrawSlot(QuestPopup::Slot slot, Look look) {
    // The attribute frame is chosen by rarity and the attribute icon by element, although both
    // come from the common icon atlas.
    const std::pair<plat::Ref<plat::Image>, std::pair<std::string_view, std::string>> steps[] = {
        {slot.Frame, {ConstData::CommonIconAtlas, std::string(ConstData::UnitRarerityFrame(look.Rarerity))}},
        {slot.Icon, {ConstData::UnitIconAtlas, look.Thumbnail}},
        {slot.AttributeFrame,
         {ConstData::CommonIconAtlas, std::string(ConstData::AttributeRarerityFrame(look.Rarerity))}},
        {slot.AttributeIcon, {ConstData::CommonIconAtlas, std::string(ConstData::AttributeRarerityIcon(look.Element))}},
        {slot.BattleType, {ConstData::TypeIconAtlas, std::string(ConstData::BattleTypeIcon(look.BattleType))}},
    };
    // The sprites load one after another, so an exception from one load leaves the later images of
    // the slot as they were.
    for (const auto& [image, sprite] : steps) {
        auto draw = Draw(image, sprite.first, sprite.second);
        co_await draw;
    }
}

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

plat::Task<> QuestPopup::Init(std::shared_ptr<MainStageData> data, ClientStageData::Data m_data) {
    plat::Ref<QuestPopup> self(this);
    _data = std::move(data);
    _m_data = std::move(m_data);
    SetText(StageName, _m_data.Name);
    SetText(Level, std::to_string(_m_data.Level));
    // Without a dropdown the deck still follows the selected party slot.
    int slot = UserManager::PartySelectSlot;
    if (_DropDown) {
        // Init can run again on the same popup, so old options go first; otherwise the party names
        // would pile up.
        _DropDown->ClearOptions();
        std::vector<std::string> names;
        // A missing party or name still adds an empty entry, which keeps each option's position
        // equal to the party's position in the list.
        for (const auto& party : UserManager::Parties)
            names.push_back(party ? party->Name.value_or(std::string()) : std::string());
        _DropDown->AddOptions(names);
        // Set silently, because a listener from an earlier Init would otherwise start a second
        // DeckChange beside the one awaited below.
        _DropDown->SetValueWithoutNotify(UserManager::PartySelectSlot);
        _DropDown->RefreshShownValue();
        slot = _DropDown->Value();
    }
    // Awaited before the listener is added and the enemies are looked up, so a party that cannot
    // be shown ends Init here with its exception.
    auto deck = DeckChange(slot);
    co_await deck;
    if (!self) co_return;
    // The flag keeps repeated Init calls from stacking listeners, which would run DeckChange
    // several times for one choice.
    if (_DropDown && !subscribed_) {
        subscribed_ = true;
        _DropDown->ValueChanged().AddListener([self](int value) {
            if (self) self->DeckChange(value).Forget();
        });
    }
    // All enemy rows are resolved before the first one is drawn, so an enemy missing from the
    // table throws while the enemy slots are still untouched.
    std::vector<Look> looks;
    for (const auto* row : ClientStageEnemyData::Instance()->Find(_data ? _data->StageID : _m_data.StageID)) {
        // A boss stage shows one enemy and other stages up to three: with five rows, BattleType 2
        // keeps the first row and BattleType 1 the first three. The cap also keeps the index below
        // within Enemies.
        if (looks.size() == (_m_data.BattleType == kBossBattle ? 1u : 3u)) break;
        const auto enemy = ClientEnemyData::Instance()->Find(row->EnemyID);
        if (!enemy) throw QuestReward::Error(fmt::format("enemy {} is not in the enemy table", row->EnemyID));
        looks.push_back({enemy->Rarerity, enemy->Element, enemy->BattleType, enemy->Thumbnail});
    }
    // A stage with fewer rows shows those; the other slots keep the template.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        auto draw = DrawSlot(Enemies[i], looks[i]);
        co_await draw;
        if (!self) co_return;
    }
    SetText(HintText, _m_data.PopupText);
}

// Selects the party slot and redraws the deck from it. The slot change is requested before the
// checks and is not undone here when one of them throws.
plat::Task<> QuestPopup::DeckChange(int no) {
    plat::Ref<QuestPopup> self(this);
    UserManager::ChangePartySlot(no);
    const auto party = UserManager::CurrentParty();
    if (!party) throw QuestReward::Error(fmt::format("no party in slot {}", no));
    const int64_t unitSNs[] = {party->Unit1, party->Unit2, party->Unit3};
    // These shared pointers keep the unit records alive through the sprite loads, because their
    // levels are read only afterwards.
    std::shared_ptr<UnitData> units[3];
    Look looks[3];
    // All three positions must resolve to a held unit with a master row before anything is drawn,
    // so a failed lookup does not leave a half-changed deck.
    for (int i = 0; i < 3; ++i) {
        units[i] = UserManager::GetUnit(unitSNs[i]);
        if (!units[i]) throw QuestReward::Error(fmt::format("party unit {} is not held", unitSNs[i]));
        const auto row = ClientUnitData::Instance()->Find(units[i]->UnitID);
        if (!row) throw QuestReward::Error(fmt::format("unit {} is not in the unit table", units[i]->UnitID));
        looks[i] = {row->Rarerity, row->Element, row->BattleType, row->Thumbnail};
    }
    for (int i = 0; i < 3; ++i) {
        auto draw = DrawSlot(DeckUnits[i], looks[i]);
        co_await draw;
        if (!self) co_return;
    }
    for (int i = 0; i < 3; ++i) {
        SetText(LevelTexts[i], std::to_string(units[i]->Level));
        SetText(StrangthTexts[i], std::to_string(i + 1));
    }
}

// Brings the dropdown back in line with the selected slot. The silent setter means DeckChange does
// not run from here.
void QuestPopup::HenseiToDeckChange() {
    if (!_DropDown) return;
    _DropDown->SetValueWithoutNotify(UserManager::PartySelectSlot);
    _DropDown->RefreshShownValue();
}

plat::Task<> QuestPopup::Play() {
    // Copied before the first wait; nothing after it reads a member, so Play can carry on when the
    // scene change removes the popup.
    const int stage = _m_data.StageID;
    auto call = Service::OrFailed(Service::MainStageStart(stage));
    const auto res = co_await call;
    // A missing answer or a sortie that does not begin leaves the player on the popup with no
    // scene loaded.
    if (!res || !Sortie::Begin(stage, *res)) co_return;
    if (!plat::SceneManager::IsRegistered(kBattleScene)) {
        plat::log::Error(fmt::format("The scene \"{}\" is not registered", kBattleScene));
        co_return;
    }
    auto load = plat::SceneManager::LoadScene(kBattleScene);
    co_await load;
    // The director can be looked up only once the scene is loaded. The first one found in the
    // battle scene is started without waiting, and the search ends there.
    for (int i = 0; i < plat::SceneManager::SceneCount(); ++i) {
        const auto scene = plat::SceneManager::GetSceneAt(i);
        if (scene.Name() != kBattleScene) continue;
        for (const auto& root : scene.GetRootGameObjects())
            for (const auto& object : root->GetComponentsInChildren<plat::Transform>(true))
                if (auto director = NeighbourRef<IBattleDirector>::On(object->GetGameObject())) {
                    director->Initialize().Forget();
                    co_return;
                }
    }
    Neighbour<IBattleDirector>::LogMissing();
}

void QuestPopup::Hensei() {
    if (auto ui = UIManager::Instance()) ui->Party(UIManager::QuestType::Normal).Forget();
}

void QuestPopup::Close() {
    plat::Destroy(GetGameObject());
}

}  // namespace stage

plat::Task<> StageManager::Build() {
    plat::Ref<StageManager> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(kRowTemplate));
    auto prefab = co_await load;
    if (!self) co_return;
    QuestListButtonObj = prefab;
    // Rows go under the list content when it is set, otherwise directly under this object.
    const auto parent = _ListContent ? _ListContent->GetTransform() : GetTransform();
    // The records serve only as a count: three entries give three identical rows.
    for (const auto& entry : UserManager::MainStage) {
        (void)entry;
        plat::Instantiate(*QuestListButtonObj, parent);
    }
}

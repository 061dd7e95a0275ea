/*
 * Fills the popup that stands before a battle and starts that battle. Init stores the stage row,
 * lists the party and enemy drawings in tasks, runs the reward preview and opens the popup once
 * that work is done. A later party pick runs Deck again, which switches the party, redraws it and
 * renews the preview. These steps share tasks: Bonus adds its drop icons there, then waits for the
 * entries. decks_ numbers the party changes so that a change can leave its own entry out of that
 * wait. Play sends the start request and, once it is accepted, loads the battle scene.
 */
#include "quests/QuestPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ScopeGuard.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "party/HenseiManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "quests/QuestReward.h"
#include "shell/HomeManager.h"
#include "shell/HomeSteps.h"
#include "shell/InstanceNeighbours.h"
#include "shell/UIManager.h"

namespace {

using Error = QuestReward::Error;

// The image is tested after the wait, right before its use, so a slot without that picture is
// skipped without an error.
plat::Task<> Draw(plat::Ref<plat::Image> image, std::string_view atlas, std::string sprite) {
    auto get = AtlasManager::Get(std::string(atlas), std::move(sprite));
    auto loaded = co_await get;
    if (image) image->SetSprite(loaded);
}

// Holds copies of the row's values, so a drawing that is still waiting for sprites does not depend
// on the table row it came from.
struct Look {
    int Rarerity, Element, BattleType;
    std::string Thumbnail;
};

// The five pictures in their order; each waits for the one before.
plat::Task<> DrawSlot(QuestPopup::Slot slot, Look look) {
    // The sprite names are built before the first wait. The attribute frame goes by rarity, while
    // the attribute icon goes by element. An EnemySlot passed to this function is cut down to its
    // five pictures, so the caller has to set the texts itself.
    const std::pair<plat::Ref<plat::Image>, std::pair<std::string_view, std::string>> steps[] = {
        {slot.Frame, {ConstData::CommonIconAtlas, std::string(ConstData::UnitRarerityFrame(look.Rarerity))}},
        {slot.Icon, {ConstData::UnitIconAtlas, look.Thumbnail}},
        {slot.AttributeFrame,
         {ConstData::CommonIconAtlas, std::string(ConstData::AttributeRarerityFrame(look.Rarerity))}},
        {slot.AttributeIcon, {ConstData::CommonIconAtlas, std::string(ConstData::AttributeRarerityIcon(look.Element))}},
        {slot.BattleType, {ConstData::TypeIconAtlas, std::string(ConstData::BattleTypeIcon(look.BattleType))}},
    };
    for (const auto& [image, sprite] : steps) {
        auto draw = Draw(image, sprite.first, sprite.second);
        co_await draw;
    }
}

void Hide(const QuestPopup::Slot& slot) {
    for (const auto& image : {slot.Frame, slot.Icon, slot.AttributeFrame, slot.AttributeIcon, slot.BattleType})
        if (image) image->SetEnabled(false);
}

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

Look EnemyLook(int enemyID) {
    const auto enemy = ClientEnemyData::Instance()->Find(enemyID);
    if (!enemy) throw Error(fmt::format("enemy {} is not in the enemy table", enemyID));
    return {enemy->Rarerity, enemy->Element, enemy->BattleType, enemy->Thumbnail};
}

// The battle director of the loaded "Battle" scene.
NeighbourRef<IBattleDirector> BattleDirector() {
    // The first object that carries a director ends the search. When the scene is not loaded or
    // holds none, the miss is logged and an empty reference comes back, which Play tests before
    // using it.
    for (int i = 0; i < plat::SceneManager::SceneCount(); ++i) {
        const auto scene = plat::SceneManager::GetSceneAt(i);
        if (scene.Name() != QuestPopup::kBattleScene) continue;
        for (const auto& root : scene.GetRootGameObjects())
            for (const auto& object : root->GetComponentsInChildren<plat::Transform>(true))
                if (auto director = NeighbourRef<IBattleDirector>::On(object->GetGameObject())) return director;
    }
    Neighbour<IBattleDirector>::LogMissing();
    return {};
}

}  // namespace

plat::Task<> QuestPopup::Init(std::shared_ptr<MainQuestData> data, ClientMainQuestData::Data m_data) {
    auto base = PopupBase::Init({});
    co_await base;
    // The popup can go away while this task is suspended, so self is tested after waits before
    // members are touched again.
    plat::Ref<QuestPopup> self(this);
    // Entries of an earlier filling are dropped, so this filling's preview does not wait for them.
    tasks.clear();
    _data = std::move(data);
    _m_data = std::move(m_data);
    SetText(StageName, _m_data.Name);
    if (_DropDown) {
        _DropDown->ClearOptions();
        std::vector<std::string> names;
        // A missing or unnamed party still gets an empty option. This keeps the option index equal
        // to the party slot, which the listener passes on to StartDeckChange.
        for (const auto& party : UserManager::Parties)
            names.push_back(party ? party->Name.value_or(std::string()) : std::string());
        _DropDown->AddOptions(names);
        // Set without notifying because the listener may be there from an earlier Init; it would
        // start a second party change beside the one made below.
        _DropDown->SetValueWithoutNotify(UserManager::PartySelectSlot);
        _DropDown->RefreshShownValue();
        // Init can run more than once on the same popup. A second listener would start two party
        // changes for one pick.
        if (!subscribed_) {
            subscribed_ = true;
            _DropDown->ValueChanged().AddListener([self](int value) {
                if (self) self->StartDeckChange(value, false);
            });
        }
    }
    // Rows are copied in table order, and EnemyInit finds them by position: enemy 1 is element 0.
    enemyList.clear();
    for (const auto* row : ClientStageEnemyData::Instance()->Find(_m_data.StageID)) enemyList.push_back(*row);

    // Kept in tasks, so the preview below also waits for the party pictures before the popup
    // opens.
    StartDeckChange(_DropDown ? _DropDown->Value() : UserManager::PartySelectSlot, true);
    // Tag 0 matches no party change, since decks_ is raised before a number is handed out.
    // Previews of any party change therefore wait for the enemies too.
    for (int no = 1; no <= 3; ++no) tasks.push_back({EnemyInit(no), 0});
    // A boss stage shows a single enemy: the first slot is drawn and waited for here, and the
    // pictures of the other two are switched off.
    if (_m_data.BattleType == kBossBattle) {
        auto boss = DrawSlot(Enemies[0], EnemyLook(enemyList.front().EnemyID));
        co_await boss;
        if (!self) co_return;
        Hide(Enemies[1]);
        Hide(Enemies[2]);
    }
    SetText(HintText, _m_data.PopupText);
    auto loader = AssetLoader::Instance();
    if (loader) {
        auto load = loader->Load<plat::Template>(std::string(kDropTemplate));
        dropGo = co_await load;
    }
    // Until Lower() is called, leaving Init through an exception or an early return gives the
    // loaded template back and clears dropGo, provided the popup still exists. After Lower() the
    // popup keeps the template, which DropObject needs.
    ScopeGuard release([self, loader] {
        if (self && loader && self->dropGo) loader->Release(self->dropGo);
        if (self) self->dropGo.reset();
    });
    // Number 0 leaves nothing out of the wait: party, enemies and drop icons must all finish
    // first. A failure in one of them ends Init before OpenPopup.
    auto preview = Bonus(0);
    co_await preview;
    if (!self) co_return;
    if (auto home = HomeManager::Instance()) home->QuestPopup = GetGameObject();
    release.Lower();
    auto open = OpenPopup();
    co_await open;
    if (PlacesEquipmentTutorial() && _m_data.StageID == 10 && !UserManager::PropertyCheck("TutorialEquipment1"))
        HomeSteps::PlaceUnderVelmoraPage(kTutorialEquipment);
}

// The number is taken before the run begins, because the run needs it to recognise its own entry.
// In a fresh popup the opening change is 1 and the first pick is 2. With keep false the run is not
// listed, so no preview waits for it.
void QuestPopup::StartDeckChange(int no, bool keep) {
    const int deck = ++decks_;
    auto run = Deck(no, deck);
    if (keep) tasks.push_back({run, deck});
}

// The caller gets the task to wait on; it is not added to tasks.
plat::Task<> QuestPopup::DeckChange(int no) {
    return Deck(no, ++decks_);
}

// Units are looked up and checked before the first picture changes, so a bad unit leaves the old
// party drawn. Weapons are checked one by one while drawing, so a missing weapon fails after the
// units have already been replaced.
plat::Task<> QuestPopup::Deck(int no, int deck) {
    plat::Ref<QuestPopup> self(this);
    // The slot must change first: the current party is read right after it, and the preview at the
    // end takes its party level from the same state.
    UserManager::ChangePartySlot(no);
    if (auto hensei = HenseiManager::Instance()) hensei->PartyChange(no);
    const auto party = UserManager::CurrentParty();
    if (!party) throw Error(fmt::format("no party in slot {}", no));
    // Serial numbers are copied before the first wait, so a party edited during the drawing does
    // not mix into this run.
    const int64_t unitSNs[] = {party->Unit1, party->Unit2, party->Unit3};
    const int64_t weaponSNs[] = {party->Weapon1, party->Weapon2, party->Weapon3};
    std::shared_ptr<UnitData> units[3];
    Look looks[3];
    // Each of the three units has to be found, whereas a weapon serial of 0 or less simply means
    // an empty weapon slot.
    for (int i = 0; i < 3; ++i) {
        units[i] = UserManager::GetUnit(unitSNs[i]);
        if (!units[i]) throw Error(fmt::format("party unit {} is not held", unitSNs[i]));
        const auto row = ClientUnitData::Instance()->Find(units[i]->UnitID);
        if (!row) throw Error(fmt::format("unit {} is not in the unit table", units[i]->UnitID));
        looks[i] = {row->Rarerity, row->Element, row->BattleType, row->Thumbnail};
    }
    for (int i = 0; i < 3; ++i) {
        auto draw = DrawSlot(DeckUnits[i], looks[i]);
        co_await draw;
        if (!self) co_return;
        SetText(UnitLevels[i], std::to_string(units[i]->Level));
    }
    for (int i = 0; i < 3; ++i) {
        const auto& slot = DeckWeapons[i];
        if (weaponSNs[i] > 0) {
            const auto weapon = UserManager::GetWeapon(weaponSNs[i]);
            if (!weapon) throw Error(fmt::format("party weapon {} is not held", weaponSNs[i]));
            const auto row = ClientWeaponData::Instance()->Find(weapon->WeaponID);
            if (!row) throw Error(fmt::format("weapon {} is not in the weapon table", weapon->WeaponID));
            // Copied because the rarity is still needed after the icon's wait.
            const auto look = *row;
            // An earlier party with no weapon in this slot may have switched the icon off.
            if (slot.Icon) slot.Icon->SetEnabled(true);
            auto icon = Draw(slot.Icon, ConstData::WeaponIconAtlas, look.Thumbnail);
            co_await icon;
            auto frame = Draw(slot.Frame, ConstData::CommonIconAtlas,
                              std::string(ConstData::WeaponRarerityFrame(look.Rarerity)));
            co_await frame;
        } else {
            // An empty slot keeps its frame, drawn in the rarity 0 style, and loses only the icon.
            if (slot.Icon) slot.Icon->SetEnabled(false);
            auto frame = Draw(slot.Frame, ConstData::CommonIconAtlas, std::string(ConstData::WeaponRarerityFrame(0)));
            co_await frame;
        }
        if (!self) co_return;
    }
    // Passing its own number keeps this run from waiting for itself when it is listed in tasks.
    auto preview = Bonus(deck);
    co_await preview;
}

// Computes the enemy's shown values and draws them into slot no, counted from 1. A stage with
// fewer enemies returns at once and leaves the slot untouched.
plat::Task<> QuestPopup::EnemyInit(int no) {
    if (static_cast<int>(enemyList.size()) < no) co_return;
    const auto& row = enemyList[no - 1];
    const auto enemy = ClientEnemyData::Instance()->Find(row.EnemyID);
    if (!enemy) throw Error(fmt::format("enemy {} is not in the enemy table", row.EnemyID));
    const auto base = ClientEnemyBaseStatusData::Instance()->Find(enemy->BaseStatusID);
    if (!base) throw Error(fmt::format("enemy base status {} is missing", enemy->BaseStatusID));
    const auto growth = ClientEnemyLevelStatusData::Instance()->Find(enemy->LevelStatusID);
    if (!growth) throw Error(fmt::format("enemy level status {} is missing", enemy->LevelStatusID));
    // row points into enemyList, which a new Init clears, so the numbers shown later are worked
    // out before the wait.
    const int level = enemy->Level;
    const float attackRate = growth->AttackRate, hpRate = growth->HpRate, speed = base->Speed;
    int attack = base->Attack, hp = base->Hp;
    // Growth compounds per level above 1, and the result is rounded down. Base attack 101 with
    // rate 0.5 at level 3 gives 1.5^2 * 101 = 227.25, shown as 227. At level 1 the base values
    // stand, and speed does not grow at any level.
    if (level >= 2) {
        const float steps = static_cast<float>(level - 1);
        attack = static_cast<int>(std::floor(std::pow(1.0f + attackRate, steps) * static_cast<float>(attack)));
        hp = static_cast<int>(std::floor(std::pow(1.0f + hpRate, steps) * static_cast<float>(hp)));
    }
    plat::Ref<QuestPopup> self(this);
    auto draw = DrawSlot(Enemies[no - 1], {enemy->Rarerity, enemy->Element, enemy->BattleType, enemy->Thumbnail});
    co_await draw;
    if (!self) co_return;
    const auto& slot = Enemies[no - 1];
    SetText(slot.Hp, std::to_string(hp));
    SetText(slot.Attack, std::to_string(attack));
    SetText(slot.Speed, plat::format::G(speed));
}

plat::Task<> QuestPopup::Bonus(int deck) {
    if (DropContent) {
        auto content = DropContent->GetTransform();
        // Every slot is hidden first; an icon's Init switches its own object on again, so slots
        // left over from a longer drop list stay hidden.
        for (int i = 0; i < content->ChildCount(); ++i) content->GetChild(i)->GetGameObject()->SetActive(false);
    }
    // What came before a fault stays shown; the fault still ends the preview.
    QuestReward preview;
    // Only QuestReward::Error is held back until the partial result is on screen. Any other
    // exception leaves at once, before the texts are set.
    std::exception_ptr fault;
    try {
        Preview(preview);
    } catch (const Error&) {
        fault = std::current_exception();
    }
    const std::pair<const plat::Ref<plat::Text>*, const std::optional<std::string>*> texts[] = {
        {&RecommendationLevelText, &preview.RecommendationLevel},
        {&AllyLevelText, &preview.AllyLevel},
        {&BonusText, &preview.Bonus},
        {&DropBonusText, &preview.DropBonus},
        {&ClearExpText, &preview.ClearExp},
        {&ClearMoneyText, &preview.ClearMoney}};
    // A value the preview did not reach is empty, and its text keeps what it showed before.
    for (const auto& [text, value] : texts)
        if (*value) SetText(*text, **value);
    currentDrop = 0;
    for (const auto& icon : preview.Icons) {
        // Icons go into the slots in preview order. With 7 slots and 8 icons the first 7 are
        // started, and the eighth raises the error.
        if (currentDrop >= static_cast<int>(DropIcons.size()) || !DropIcons[currentDrop])
            throw Error(
                fmt::format("stage {} lists more drops than the popup's {} slots", _m_data.StageID, DropIcons.size()));
        tasks.push_back(
            {DropIcons[currentDrop]->Init(icon.ItemID, icon.Rate, icon.Count, icon.Remain, icon.IsFirstClear), 0});
        ++currentDrop;
    }
    // Thrown on after the icons are listed but before the wait, so a faulty preview does not wait
    // for them.
    if (fault) std::rethrow_exception(fault);
    auto pending = AwaitPending(deck);
    co_await pending;
}

// By index: tasks added while it waits are waited for too.
plat::Task<> QuestPopup::AwaitPending(int deck) {
    plat::Ref<QuestPopup> self(this);
    // self is tested before tasks on each round, so a popup that went away during a wait ends the
    // loop without touching its members.
    for (std::size_t i = 0; self && i < tasks.size(); ++i) {
        // The opening party change is listed under 1 and calls Bonus(1). Without this test it
        // would wait for its own end and never finish.
        if (deck != 0 && tasks[i].deck == deck) continue;
        // The task is copied out because an entry added during the wait can move the vector's
        // storage.
        auto pending = tasks[i].task;
        co_await pending;
    }
}

// A null record is passed on as it is: Fill writes the level, bonus, exp and money texts first and
// then reports the missing progress.
void QuestPopup::Preview(QuestReward& out) const {
    QuestReward::Fill(out, _m_data, _data.get());
}

plat::Task<std::shared_ptr<SortieStartFields>> QuestPopup::Start(int stage) {
    auto call = Service::OrFailed(Service::MainQuestStart(stage));
    co_return co_await call;
}

plat::Task<> QuestPopup::DropObject(int itemID, int rate, bool isFirstClear) {
    if (!dropGo || !DropContent) throw Error("no drop template is loaded");
    auto instance = plat::Instantiate(*dropGo, DropContent->GetTransform());
    auto icon = instance->GetComponent<QuestPopup_DropIcon>();
    if (!icon) throw Error(fmt::format("the template \"{}\" has no drop icon", dropGo->name));
    auto init = icon->Init(itemID, rate, 0, 0, isFirstClear);
    co_await init;
}

// max_element returns the end of an empty range, which must not be read, so an empty list gives 0.
int QuestPopup::Max(const std::vector<int>& nums) {
    return nums.empty() ? 0 : *std::max_element(nums.begin(), nums.end());
}

plat::Task<> QuestPopup::HenseiToDeckChange() {
    if (_DropDown) {
        // Unlike Init, this uses the notifying form, so the listener can redraw the party through
        // StartDeckChange. This task does not wait for that redraw.
        _DropDown->SetValue(UserManager::PartySelectSlot);
        _DropDown->RefreshShownValue();
    }
    co_return;
}

void QuestPopup::Hensei() {
    auto home = HomeManager::Instance();
    if (home) {
        // Home gets its way back to this popup before the party page is opened; Kind() tells that
        // page which sort of quest it was opened from.
        home->TempQuestPopup = NeighbourRef<IQuestPopup>(plat::Ref<QuestPopup>(this));
        home->QuestPopup = GetGameObject();
    }
    if (auto ui = UIManager::Instance()) ui->Party(Kind()).Forget();
}

plat::Task<> QuestPopup::Close() {
    auto close = ClosePopup(true);
    co_await close;
}

// The start control stays off from the tap until the road stops, so a second tap sends nothing.
plat::Task<> QuestPopup::Play() {
    if (playing_) co_return;
    playing_ = true;
    plat::Ref<QuestPopup> self(this);
    if (PlayButton) PlayButton->SetInteractable(false);
    // Runs on each way out, whether refusal, version notice, missing scene or exception, so the
    // button comes back as long as the popup exists.
    ScopeGuard again([self] {
        if (!self) return;
        self->playing_ = false;
        if (self->PlayButton) self->PlayButton->SetInteractable(true);
    });
    // Copied before the request, since the popup and its stage row may be gone when the answer
    // arrives.
    const int stage = _m_data.StageID;
    auto call = Start(stage);
    const auto res = co_await call;
    // The version notice is checked before the answer is looked at, so it also appears when the
    // request brought nothing back.
    if (auto ui = UIManager::Instance()) {
        auto check = ui->VersionPopUp(true);
        if (co_await check) co_return;
    }
    if (!res || !Sortie::Begin(stage, *res)) co_return;
    plat::log::Info(fmt::format("Sortie: stage {}, StageSN {}, {} units, {} enemies", UserManager::SallyStageID,
                                UserManager::SallyStageSN, UserManager::MissionUnitData.size(),
                                UserManager::MissionEnemyData.size()));
    // Tested before loading, so an unregistered scene is logged and the popup stays usable.
    if (!plat::SceneManager::IsRegistered(kBattleScene)) {
        plat::log::Error(fmt::format("The scene \"{}\" is not registered", kBattleScene));
        co_return;
    }
    auto load = plat::SceneManager::LoadScene(kBattleScene);
    co_await load;
    // The director can be found only after the scene has loaded. Loading may destroy the popup, so
    // these last steps use none of its members.
    if (auto director = BattleDirector()) director->Initialize().Forget();
    plat::assets::Resources::UnloadUnusedAssets().Forget();
}

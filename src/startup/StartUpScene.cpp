/*
 * Prepares the client before its first scene: one function registers the content of each feature
 * folder, the other creates the long-lived manager objects and returns references to them. Objects
 * come either from a prefab or as an empty object with one component added, and both kinds are
 * marked to survive scene loads as soon as they exist. ErrorManager makes its dialog from a
 * registered resource when it starts, so registration has to be done by then.
 */
#include "startup/StartUpScene.h"

#include "battle/BattleContent.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/routines/BossRoutineSet.h"
#include "battle/skills/SkillContent.h"
#include "foundation/FoundationContent.h"
#include "foundation/ScenarioContent.h"
#include "foundation/ScenarioManager.h"
#include "gacha/GachaContent.h"
#include "home/HomeBookContent.h"
#include "home/HomeContent.h"
#include "inn/HouseContent.h"
#include "inn/PassiveContent.h"
#include "net/ErrorManager.h"
#include "net/ErrorNetwork.h"
#include "party/PartyContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "quests/QuestsContent.h"
#include "results/ResultsContent.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"
#include "startup/AccountContent.h"
#include "startup/AuthErrorPopup.h"
#include "startup/ContactPopup.h"
#include "startup/LegalPages.h"
#include "startup/NewDataPopup.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/PlayerNameChangePopup.h"
#include "startup/TitleContent.h"
#include "startup/TitleKiyakuPopUp.h"
#include "startup/VersionAlertPopup.h"
#include "startup/VersionErrorPopup.h"
#include "tutorial/TutorialContent.h"

namespace {

// All content the client ships. A folder with content of its own adds its Register here, below the
// folders it builds on.
constexpr void (*kContent[])() = {
    &FoundationContent::Register,
    &ScenarioContent::Register,
    &ErrorNetwork::RegisterResource,
    &UIManager::RegisterVersionPopUps,
    &AuthErrorPopup::Register,
    &VersionAlertPopup::Register,
    &VersionErrorPopup::Register,
    &NewDataPopup::Register,
    &TitleContent::Register,
    &ShellContent::Register,
    &BattleContent::Register,
    &BattleEnemyContent::Register,
    &BossRoutinesContent::Register,
    &SkillContent::Register,
    &PassiveContent::Register,
    &PartyContent::Register,
    &LegalPages::Register,
    &TitleKiyakuPopUp::Register,
    &PlayerNameChangePopup::Register,
    &ContactPopup::Register,
    &GachaContent::Register,
    &HomeContent::Register,
    &HomeBookContent::Register,
    &AccountContent::Register,
    &NoticeFirstViewPopup::Register,
    &HouseContent::Register,
    &QuestsContent::Register,
    &TutorialContent::Register,
    &ResultsContent::Register,
};

// Kept at once: the first scene loads before the objects' own Start would keep them.
plat::Ref<plat::GameObject> Kept(plat::Ref<plat::GameObject> object) {
    // Passes the same reference back, so marking and using an object fit in one expression.
    plat::KeepAcrossSceneLoads(object);
    return object;
}

// For managers without a prefab: a named empty object is created, marked as kept, and only then
// given its component T.
template <class T>
plat::Ref<T> KeptManager(const char* name) {
    return Kept(plat::GameObject::Create(name))->AddComponent<T>();
}

}  // namespace

void StartUpScene::RegisterContent() {
    // Runs strictly in table order, which is why an entry has to stand below those it builds on;
    // moving one up would register it before its base.
    for (auto* registerContent : kContent) registerContent();
}

// Makes a new set of objects on each call, with no check for an existing one, so it is meant to
// run once per process. The sign-in road needs the service, clock and two overlays made here.
StartUpScene::Objects StartUpScene::Build() {
    Objects objects;
    objects.Loader = KeptManager<AssetLoader>("AssetLoader");
    objects.Sound = Kept(plat::Instantiate(SoundManager::Prefab()))->GetComponent<SoundManager>();
    // The root is held in a local because two components are read from it: GameService and
    // GameTime sit on the same object, so marking that object once keeps both.
    auto root = Kept(plat::Instantiate(GameService::Prefab()));
    objects.Service = root->GetComponent<GameService>();
    objects.Clock = root->GetComponent<GameTime>();
    // The communication-error dialog: its manager makes it from its resource when it starts.
    objects.Errors = KeptManager<ErrorManager>("ErrorManager");
    // Here and below, the prefab already carries the component, so it is looked up with
    // GetComponent; adding it would give the object a second one.
    objects.Overlay = Kept(plat::Instantiate(Connecting::Prefab()))->GetComponent<Connecting>();
    objects.TapEffects = Kept(plat::Instantiate(TapEffectManager::Prefab()))->GetComponent<TapEffectManager>();
    objects.LoadingOverlay = Kept(plat::Instantiate(Loading::Prefab()))->GetComponent<Loading>();
    // Created empty like the loader and the error manager; this step only makes the component and
    // does not itself ask for any table to be loaded.
    objects.Tables = KeptManager<MasterDataManager>("MasterDataManager");
    // The story player lives for the process: the home scene's prologue and the quests' start scenarios.
    objects.Scenario = Kept(plat::Instantiate(ScenarioManager::Prefab()))->GetComponent<ScenarioManager>();
    // The caller gets references for direct access; the objects themselves stay alive through the
    // keep mark, not through this struct.
    return objects;
}

/*
 * Connects the battle to the passives in both directions. Attach puts one component on the
 * director's object and registers it as the passive seam, and Register also hands the
 * PassiveManager a BattleSituation to read the battle through. Every query looks the manager up
 * anew and falls back to a neutral value without one.
 */
#include "battle/BattlePassives.h"

#include <memory>

#include "battle/BattleSituation.h"
#include "battle/Seam.h"
#include "inn/passives/PassiveManager.h"

namespace {

// The scene's evaluator; without one every answer is neutral, as the battle reads no passives then.
PassiveManager* Passives() {
    return PassiveManager::Instance().Get();
}

}  // namespace

plat::Ref<BattlePassives> BattlePassives::Attach(plat::GameObject& director) {
    auto wiring = director.GetComponent<BattlePassives>();
    // An existing component is reused, but Register runs on each call, so calling Attach again
    // renews the registration and supplies a new BattleSituation.
    if (!wiring) wiring = director.AddComponent<BattlePassives>();
    wiring->Register();
    return wiring;
}

void BattlePassives::Register() {
    Seam<IPassiveManager>::Register(*this, plat::Ref<plat::Object>(this));
    if (auto* passives = Passives()) passives->RegisterSituation(std::make_shared<BattleSituation>());
}

void BattlePassives::OnDestroy() {
    // Takes the seam back with the component, so it does not outlive the scene's object.
    Seam<IPassiveManager>::Remove(*this);
}

void BattlePassives::Init() {
    if (auto* passives = Passives()) passives->Init();
}

float BattlePassives::AttackUp() {
    auto* passives = Passives();
    // The fallback differs by method: 1.0 here, in RecoverUp and in SkillGuageRateUp, 0.0 in the
    // others. Swapping them would change battles that have no manager.
    return passives ? passives->AttackUp() : 1.0f;
}

float BattlePassives::DamageTakenUp() {
    auto* passives = Passives();
    return passives ? passives->DamageTakenUp() : 0.0f;
}

float BattlePassives::DamageCutUp() {
    auto* passives = Passives();
    return passives ? passives->DamageCutUp() : 0.0f;
}

float BattlePassives::AttackSpeedUp() {
    auto* passives = Passives();
    return passives ? passives->AttackSpeedUp() : 0.0f;
}

float BattlePassives::HpMaxUp() {
    auto* passives = Passives();
    return passives ? passives->HpMaxUp() : 0.0f;
}

float BattlePassives::RecoverUp() {
    auto* passives = Passives();
    return passives ? passives->RecoverUp() : 1.0f;
}

float BattlePassives::SkillGuageUp() {
    auto* passives = Passives();
    return passives ? passives->SkillGuageUp() : 0.0f;
}

float BattlePassives::SkillGuageRateUp() {
    auto* passives = Passives();
    return passives ? passives->SkillGuageRateUp() : 1.0f;
}

float BattlePassives::DieHard() {
    auto* passives = Passives();
    return passives ? passives->DieHard() : 0.0f;
}

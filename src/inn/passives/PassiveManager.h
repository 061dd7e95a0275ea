#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/master/ClientPassiveData.h"
#include "data/master/MasterRef.h"
#include "data/master/PassiveCategory.h"
#include "foundation/SingletonManager.h"
#include "inn/passives/IBattleSituation.h"

// The learned passive-tree nodes turned into the battle's factors; one per battle scene. Init
// collects the passive rows of the learned nodes; every getter recomputes its factor from those
// rows and from the battle situation of that moment, so nothing is cached.
class PassiveManager : public SingletonManager<PassiveManager> {
  public:
    // One passive row per learned node, in the order of the player's skill-tree records.
    std::vector<const ClientPassiveData::Data*> list;

    // Rebuilds `list` from the player's skill-tree records. Reads only the player store and the
    // master tables, so it may run before the party has finished its set-up.
    void Init();

    // The battle's situation, registered when its scene starts. Without one every situation
    // condition is false and only the completion bonuses act.
    void RegisterSituation(std::shared_ptr<const IBattleSituation> situation);

    // The first learned row with this effect code, or null.
    MasterRef<ClientPassiveData::Data> Get(int category) const;
    MasterRef<ClientPassiveData::Data> Get(PassiveCategory category) const;
    // Exactly five of the player's skill-tree records of the category are at level 4.
    bool CategoryComplete(int category) const;

    float AttackUp() const;          // factor on a unit's hit
    float AttackSpeedUp() const;     // fraction added to a unit's attack speed
    float DamageCutUp() const;       // fraction added to the active unit's damage cut
    float SkillGuageRateUp() const;  // factor on the skill gauge's fill per countdown step
    float RecoverUp() const;         // factor on the bench heal
    float DamageTakenUp() const;     // fraction of extra damage the active unit takes
    float DieHard() const;           // above 0: the party gets its guts
    float SkillGuageUp() const;      // gauge points at the start, not divided
    float HpMaxUp() const;           // fraction of extra max HP at unit set-up
    float SkillValueRateUp() const;  // factor on a skill's strength

    // No battle rule reads these; 0 when their passive is not learned.
    float WeaponDropRateUp() const;
    float BattleExpRateUp() const;
    float GachaTicketDropUp() const;
    float BreakThrowTicketDropUp() const;

  private:
    const IBattleSituation* Situation() const;
    float Value1(PassiveCategory category) const;
    float Value2(PassiveCategory category) const;

    std::shared_ptr<const IBattleSituation> situation_;
    mutable bool situationMissingLogged_ = false;
};

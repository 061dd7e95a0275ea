#pragma once

// The battle-time evaluation of the learned passives, as the battle reads it. The inn's passive manager is
// registered behind it (Seam<IPassiveManager>); without one every query is neutral (PassiveValues).
class IPassiveManager {
  public:
    virtual ~IPassiveManager() = default;

    // Collects the passive rows of every learned node; called at set-up between the start of the party's
    // set-up and the enemy side's.
    virtual void Init() = 0;
    // 1 + percent / 100 of the attack passives that apply now; 1 without.
    virtual float AttackUp() = 0;
    // Fraction of extra damage the active unit takes; 0 without.
    virtual float DamageTakenUp() = 0;
    // Fraction of damage cut for the active unit; 0 without.
    virtual float DamageCutUp() = 0;
    // Attack-speed bonus as a fraction added to a unit's speed factor; 0 without.
    virtual float AttackSpeedUp() = 0;
    // Max-HP bonus as a fraction, applied once at unit set-up; 0 without.
    virtual float HpMaxUp() = 0;
    // Multiplier of the bench heal; 1 without.
    virtual float RecoverUp() = 0;
    // Gauge points added at battle start (the caller truncates); 0 without.
    virtual float SkillGuageUp() = 0;
    // 1 + percent / 100 of the skill gauge's fill rate; 1 without.
    virtual float SkillGuageRateUp() = 0;
    // Percent / 100; above 0 grants the party one guts.
    virtual float DieHard() = 0;
};

#pragma once

#include <gtest/gtest.h>

#include "battle/IPassiveManager.h"
#include "battle/Seam.h"

// The learned passives for battle tests: neutral unless a test sets a value; registered while it lives.
// `initCalls` counts Init; a query before Init fails the test, since set-up calls Init first.
class FakePassiveManager : public IPassiveManager {
  public:
    float attackUp = 1.0f, damageTakenUp = 0.0f, damageCutUp = 0.0f, attackSpeedUp = 0.0f, hpMaxUp = 0.0f,
          recoverUp = 1.0f, skillGuageUp = 0.0f, skillGuageRateUp = 1.0f, dieHard = 0.0f;
    int initCalls = 0;
    // Set by the test to see what was built when Init came.
    std::function<void()> onInit;

    FakePassiveManager() { Seam<IPassiveManager>::Register(*this); }
    ~FakePassiveManager() override { Seam<IPassiveManager>::Remove(*this); }
    FakePassiveManager(const FakePassiveManager&) = delete;
    FakePassiveManager& operator=(const FakePassiveManager&) = delete;

    void Init() override {
        ++initCalls;
        if (onInit) onInit();
    }
    float AttackUp() override { return Read(attackUp); }
    float DamageTakenUp() override { return Read(damageTakenUp); }
    float DamageCutUp() override { return Read(damageCutUp); }
    float AttackSpeedUp() override { return Read(attackSpeedUp); }
    float HpMaxUp() override { return Read(hpMaxUp); }
    float RecoverUp() override { return Read(recoverUp); }
    float SkillGuageUp() override { return Read(skillGuageUp); }
    float SkillGuageRateUp() override { return Read(skillGuageRateUp); }
    float DieHard() override { return Read(dieHard); }

  private:
    float Read(float value) const {
        if (initCalls == 0) ADD_FAILURE() << "A passive query before Init";
        return value;
    }
};

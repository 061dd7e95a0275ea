#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "battle/BattleContent.h"
#include "battle/IUnitSkill.h"
#include "battle/UnitController.h"
#include "battle/skills/SkillContent.h"
#include "battle/skills/TaviskoSkillManager.h"
#include "battle/skills/TaviskoSkillNoteController.h"
#include "battle/skills/UnitSkill_1.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientUnitSkillData.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/time/Time.h"
#include "tests/battle/BattleEndFixture.h"

// The battle end fixture whose battle scenes give the party the real unit skill, as the skills folder's
// content does: the sample skill rows (their cut-ins, charts and videos) and the sample abilities.
class RealSkillFixture : public BattleEndFixture {
  protected:
    void SetUp() override {
        BattleEndFixture::SetUp();
        SkillContent::Register();
        const std::string hold = SoundManager::ClipPath(SoundManager::Table::GachaBGM, 5);
        sound->SetClip(SoundManager::Table::GachaBGM, 5, plat::assets::Resources::Load<plat::AudioClip>(hold));
        ClientUnitSkillData::LoadText(SampleAsset("UnitSkillData"));
        ClientAbilityData::LoadText(SampleAsset("AbilityData"));
    }
    void TearDown() override {
        // Later battle scenes of this test binary get the skill their own test installs.
        BattleContent::AddScenePart("UnitSkills", [] {});
        UnitSkillMaker::Remove();
        BattleEndFixture::TearDown();
    }

    static std::string SampleAsset(std::string_view name) {
        std::ifstream in(std::filesystem::path(VD_SOURCE_DIR) / "assets" / "master" / (std::string(name) + ".json"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool HasRealSkill(const UnitController& unit) {
        return dynamic_cast<const UnitSkill_1*>(unit.UnitSkill.Get()) != nullptr;
    }

    // One skill use of the active unit as a player makes it: the gauge full, the skill button tapped, every note
    // of the rhythm game hit on its time (a hold pressed at its start and let go at its end), until the battle
    // is back from SkillActivation. Answers the combo the game counted; -1 (with the step that did not come)
    // when the use got stuck.
    int UseSkill() {
        auto unit = units->ActiveUnit;
        units->SkillGuage->SetValue(100.0f);
        if (!RunUntil([&] { return unit->IsSkill && battle->CheckState(BattleState::Play); }))
            return Stuck("the skill button armed");
        if (!Tap(unit->_skill_button)) return Stuck("a tap on the skill button");
        if (!RunUntil([&] { return battle->CheckState(BattleState::SkillActivation); }))
            return Stuck("SkillActivation");
        auto game = unit->GetGameObject()->GetComponent<TaviskoSkillManager>();
        if (!RunUntil([&] { return game->isPlaying; })) return Stuck("the rhythm game");
        const auto clock = [&] { return static_cast<float>(plat::Time::GameMicros()) / 1000.0f - game->PlayTime; };
        for (size_t i = 0; i < game->Notes.size() && i < game->NoteTimings.size(); ++i) {
            const float at = game->NoteTimings[i];
            if (!RunUntil([&] { return clock() >= at; })) return Stuck("a note's time");
            const std::string type = game->Notes[i] ? game->Notes[i]->getType() : "";
            if (type == "longF") {
                PointerUp(game->Beats);
                continue;
            }
            PointerDown(game->Beats);
            if (type != "longS") PointerUp(game->Beats);
        }
        const int combo = game->ComboCount;
        if (!RunUntil([&] { return !unit->IsSkillActive; }, 400'000)) return Stuck("the end of the use");
        if (!RunUntil([&] { return !battle->CheckState(BattleState::SkillActivation); }))
            return Stuck("the way back from SkillActivation");
        return combo;
    }

  private:
    static int Stuck(const char* step) {
        ADD_FAILURE() << "the skill use stopped before " << step;
        return -1;
    }
};

#pragma once

// Registers the scenario player's content: the "ScenarioManager" template, the scene "Scenario"
// (the engine "AdvEngine" with its view, its input handler and the inactive "SkipWindow") and the
// scenario "SkipScenario" that a skip jumps to, and the sample stories of every label the home start, the
// quests and the areas name ("Prologue1", "Stage1End", "Area2Start" ...), each unless the scenario data already
// holds it.
class ScenarioContent {
  public:
    static void Register();
};

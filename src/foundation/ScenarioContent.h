#pragma once

// Registers the scenario player's content: the "ScenarioManager" template, the scene "Scenario"
// (the engine "AdvEngine" with its view, its input handler and the inactive "SkipWindow") and the
// scenario "SkipScenario" that a skip jumps to, unless the scenario data already holds one.
class ScenarioContent {
  public:
    static void Register();
};

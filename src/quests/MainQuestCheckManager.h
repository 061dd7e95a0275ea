#pragma once

// Left from the older stage screen; holds nothing.
class MainQuestCheckManager {
  public:
    MainQuestCheckManager() = default;
};

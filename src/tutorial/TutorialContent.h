#pragma once

// The tutorials' templates (the ten built-in resources, the tutorial draw player) and their picture atlases.
class TutorialContent {
  public:
    TutorialContent() = delete;
    static void Register();
};

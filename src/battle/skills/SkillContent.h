#pragma once

#include <string>

// The unit skills' content: the skill canvas, the rhythm game's notes, beat button and hit effects, the
// "DropItem" effect, the cut-ins, the skill icon sprites, the hold sound, and per sample skill a chart and a
// short video. Also installs the skill maker and the scene's alpha mask whenever the battle scene loads.
class SkillContent {
  public:
    static constexpr int kFirstSample = 101;
    static constexpr int kLastSample = 112;
    // Length of each sample video in ms.
    static constexpr int kSampleVideoMs = 4000;

    static void Register();
    // The maker and the mask, for a battle scene that is already loaded.
    static void PrepareBattleScene();
    // A minimal MP4 file: ftyp, moov with its movie header, an empty mdat.
    static std::string MakeMp4(int durationMs);
    static std::string SampleChart(int skillID);
};

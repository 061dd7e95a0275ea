#pragma once

// The volume of each kind of sound. Nothing changes it after the sound manager is made; the skill
// video plays at GachaBGM too.
struct SoundVolume {
    float BGM = 1.0f;
    float SE = 1.0f;
    float Voice = 1.0f;
    float SystemVoice = 1.0f;
    float GachaBGM = 1.0f;
    bool Mute = false;

    void Init() { *this = SoundVolume{}; }
};

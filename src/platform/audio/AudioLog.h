#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace plat {

class AudioSource;

enum class AudioAction { Play, PlayOneShot, Stop, Pause, UnPause };

std::string_view AudioActionName(AudioAction action);

// One call on an audio source, as nothing is heard: what was asked, of which clip, on which
// mixer group, when.
struct AudioRecord {
    int64_t Frame = 0;
    int64_t RealMicros = 0;
    std::string Object;  // the source's object name
    Ref<AudioSource> Source;
    std::string Clip;   // "" when the source had none
    std::string Group;  // the output mixer group, "" when none
    AudioAction Kind = AudioAction::Play;
    float Volume = 0;  // the source volume (times the one-shot scale), 0 when muted
};

// Every Play, PlayOneShot, Stop, Pause and UnPause since the engine started, in call order.
class AudioLog {
  public:
    static const std::vector<AudioRecord>& Records();
    static void Add(AudioRecord record);
    static void Clear();
};

}  // namespace plat

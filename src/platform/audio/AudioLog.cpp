/*
 * Keeps the audio records in one list for the whole process, which grows with each Add until Clear
 * empties it.
 */
#include "platform/audio/AudioLog.h"

#include <utility>

namespace plat {
namespace {

// Built on first use, so it exists however early it is asked for. Records hands out this very
// list, so an Add may move the elements a caller still refers to.
std::vector<AudioRecord>& Store() {
    static std::vector<AudioRecord> records;
    return records;
}

}  // namespace

std::string_view AudioActionName(AudioAction action) {
    switch (action) {
        case AudioAction::Play:
            return "Play";
        case AudioAction::PlayOneShot:
            return "PlayOneShot";
        case AudioAction::Stop:
            return "Stop";
        case AudioAction::Pause:
            return "Pause";
        case AudioAction::UnPause:
            return "UnPause";
    }
    return "?";
}

const std::vector<AudioRecord>& AudioLog::Records() {
    return Store();
}

void AudioLog::Add(AudioRecord record) {
    Store().push_back(std::move(record));
}

void AudioLog::Clear() {
    Store().clear();
}

}  // namespace plat

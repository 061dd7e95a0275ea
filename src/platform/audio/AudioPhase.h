#pragma once

namespace plat::audio {

// Wires the audio sources into the animation-and-media phase with a fresh AudioLog.
void Start();
// Clears the AudioLog.
void Stop();

}  // namespace plat::audio

/*
 * Steps through a GIF's frames on real time, knowing only each frame's delay. Init reads the data
 * at once but holds the outcome back, and a later RunPhase lets Advance announce it and, from then
 * on, move the frame index. Everything hangs on loading_ and playing_: an instance with neither
 * set is passed over.
 */
#include "platform/gif/GifPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/Instances.h"
#include "platform/log/Log.h"
#include "platform/log/Unhandled.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

GifInfo ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {0, 0, {}, "file not found"};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {0, 0, {}, "cannot read the file"};
    return ReadGifInfo(bytes);
}

}  // namespace

GifPlayer::GifPlayer() {
    detail::Instances<GifPlayer>::Add(this);
}

GifPlayer::~GifPlayer() {
    detail::Instances<GifPlayer>::Remove(this);
}

// Takes effect at the next Init. Bytes given earlier stay stored but are no longer the source.
void GifPlayer::SetPath(std::filesystem::path path) {
    path_ = std::move(path);
    fromBytes_ = false;
}

void GifPlayer::SetBytes(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    fromBytes_ = true;
}

// Leaves playRequested_ alone, so a Play made before Init still starts the GIF once it is ready.
void GifPlayer::Init() {
    if (IsDestroyed()) return;
    info_ = fromBytes_ ? ReadGifInfo(bytes_) : ReadFile(path_);
    ready_ = playing_ = finished_ = false;
    frame_ = 0;
    intoFrameMicros_ = 0;
    loading_ = true;
    loadFrame_ = plat::Time::FrameCount();
}

void GifPlayer::Play() {
    if (!ready_) {
        playRequested_ = true;
        return;
    }
    if (playing_) return;
    // A GIF that played to its end without looping starts over.
    if (finished_) frame_ = 0;
    finished_ = false;
    playing_ = true;
    // Advance skips this frame, as its delta covers time from before Play and would shorten the
    // first picture.
    startedFrame_ = plat::Time::FrameCount();
}

void GifPlayer::Pause() {
    playRequested_ = false;
    playing_ = false;
}

void GifPlayer::FinishLoading() {
    loading_ = false;
    try {
        if (!info_.Ok()) {
            std::string source = fromBytes_ ? "bytes" : path_.string();
            log::Warning(fmt::format("GifPlayer cannot load {}: {}", source, info_.Error));
            playRequested_ = false;
            loadError_.Invoke(info_.Error);
            return;
        }
        ready_ = true;
        readyEvent_.Invoke();
    } catch (...) {
        log::Unhandled("GifPlayer", std::current_exception());
    }
    // Tested after the handlers have run: one may have destroyed the player, or called Init again,
    // which clears ready_.
    if (ready_ && !IsDestroyed() && (autoPlay_ || playRequested_)) {
        playRequested_ = false;
        Play();
    }
}

void GifPlayer::Advance(int64_t realMicros) {
    if (loading_ && plat::Time::FrameCount() > loadFrame_) FinishLoading();
    if (!playing_ || startedFrame_ == plat::Time::FrameCount()) return;
    intoFrameMicros_ += realMicros;
    const auto& delays = info_.FrameDelaysMs;
    int last = static_cast<int>(delays.size()) - 1;
    // One long game frame can pass several pictures. With delays of 100 and 50 ms and 120 ms
    // gathered on the first, 100 ms are taken off and the second starts with 20 ms behind it.
    // ReadGifInfo gives no delay under 20 ms, so the loop ends.
    for (;;) {
        int64_t shown = int64_t{delays[static_cast<size_t>(frame_)]} * 1000;
        if (intoFrameMicros_ < shown) return;
        if (frame_ == last && !loop_) {
            intoFrameMicros_ = 0;
            playing_ = false;
            finished_ = true;
            return;
        }
        intoFrameMicros_ -= shown;
        frame_ = frame_ == last ? 0 : frame_ + 1;
    }
}

void GifPlayer::OnEnable() {
    detail::Instances<GifPlayer>::Enabled(this);
}

void GifPlayer::OnDisable() {
    detail::Instances<GifPlayer>::Disabled(this);
}

void GifPlayer::RunPhase() {
    int64_t dt = plat::Time::DeltaRealMicros();
    detail::Instances<GifPlayer>::ForEachEnabled([](const GifPlayer& x) { return x.loading_ || x.playing_; },
                                                 [dt](GifPlayer& x) { x.Advance(dt); });
}

}  // namespace plat

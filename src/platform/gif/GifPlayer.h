#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Instances.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/gif/GifReader.h"

namespace plat {

// Plays an animated GIF's frames on real time, each for its own delay. Init reads the file (or
// the bytes given); Ready or LoadError follows in a later frame. A malformed file raises LoadError.
class GifPlayer final : public Component {
  public:
    GifPlayer();
    ~GifPlayer() override;

    void SetPath(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }
    // Bytes instead of a file (a text asset's content).
    void SetBytes(std::vector<uint8_t> bytes);

    // Plays once ready (on by default).
    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool on) { autoPlay_ = on; }
    // Starts over after the last frame (on by default); otherwise stops on it.
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    // Where the GIF is shown.
    const Ref<Transform>& Target() const { return target_; }
    void SetTarget(Ref<Transform> target) { target_ = target; }

    void Init();
    bool IsReady() const { return ready_; }
    // Before it is ready, Play waits for it.
    void Play();
    void Pause();
    bool IsPlaying() const { return playing_; }

    // 0 until ready.
    int Width() const { return ready_ ? info_.Width : 0; }
    int Height() const { return ready_ ? info_.Height : 0; }
    int FrameCount() const { return ready_ ? static_cast<int>(info_.FrameDelaysMs.size()) : 0; }
    int CurrentFrame() const { return frame_; }

    Event<>& Ready() { return readyEvent_; }
    Event<const std::string&>& LoadError() { return loadError_; }

    static void RunPhase();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class>
    friend class detail::Instances;
    void FinishLoading();
    void Advance(int64_t realMicros);

    std::filesystem::path path_;
    std::vector<uint8_t> bytes_;
    bool fromBytes_ = false;
    bool autoPlay_ = true;
    bool loop_ = true;
    Ref<Transform> target_;
    bool loading_ = false;
    int64_t loadFrame_ = 0;
    GifInfo info_;
    bool ready_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    bool finished_ = false;
    int64_t startedFrame_ = -1;
    int frame_ = 0;
    int64_t intoFrameMicros_ = 0;
    Event<> readyEvent_;
    Event<const std::string&> loadError_;
    detail::InstanceMark mark_;
};

}  // namespace plat

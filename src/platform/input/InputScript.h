#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Vector2.h"

namespace plat {

// Input for the real-time executable, read from a JSON file: an array of events, each due at a
// frame ("frame": n) or at a real time since start ("ms": t), with its kind and where it lands:
//   {"frame": 90, "kind": "tap", "path": "Canvas/Start"}
//   {"ms": 4000, "kind": "click", "path": "Canvas/Popup/OK"}
//   {"ms": 5000, "kind": "flick", "path": "Battle/Unit1", "vx": 0, "vy": 40}
//   {"frame": 12, "kind": "touch", "x": 540, "y": 960}
//   {"kind": "click", "path": "Canvas/Popup/OK", "wait": true}
//   {"kind": "type", "path": "Canvas/Popup/InputField", "text": "ゲスト", "wait": true}
//   {"kind": "click", "path": "Canvas/Popup/Page/Close", "wait": true, "afterMs": 1000}
//   {"ms": 90000, "kind": "quit"}
// Kinds: touch, tap, flick, click, pointerDown, pointerUp, type, quit. A name in a path may end in "#n" for the
// n-th of the shown (active) children of that name (rows of a list: "Shop/Content/Row(Clone)#2/Buy"). Paths are
// resolved when the event is due; one that finds no active object is logged and the event still lands as a press. An
// event with "wait" (its time mark may be left out) is due once its path has been active and interactable since an
// earlier frame (so the target has started and bound its controls) and shown at a non-zero scale (no touch hits a
// dialog kept at scale 0 while hidden); after 30 s of real time it is dropped with a log line and the script goes
// on; with "skipWhen" (a path) it is dropped at once while that path is ready in the same sense (a step that a later
// screen shows was not needed); with "skipUnless" (a path) it is dropped at once when
// it comes due while that path is not active (a step of a screen that only sometimes shows, such as a question asked
// once). "afterMs" makes an event due that long in real time after the one before it was queued (its time mark may be
// left out). A type enters its text into the input field at its path; the entries after it come due from the next frame
// on, so the game has seen the text before the next tap. A quit asks the application to end (QuitDue), as the
// executable reads it.
class InputScript {
  public:
    struct Entry {
        std::optional<int64_t> frame;
        std::optional<int64_t> ms;
        std::optional<int64_t> afterMs;
        std::string kind;
        std::string path;
        Vector2 point;
        Vector2 vector;
        std::string text;
        bool wait = false;
        std::string skipWhen;
        std::string skipUnless;
    };

    static constexpr int64_t kWaitMicros = 30'000'000;

    // A malformed file or entry gives nothing, with a warning naming the problem (also into *why when given).
    static std::optional<InputScript> Parse(std::string_view json, std::string* why = nullptr);
    static std::optional<InputScript> LoadFile(const std::filesystem::path& file, std::string* why = nullptr);

    const std::vector<Entry>& Entries() const { return entries_; }
    // Every type entry enters this text instead of its own.
    void ReplaceTypedText(const std::string& text);
    // Queues the entries that are due by the current frame and real time, in file order.
    void QueueDue();
    bool Finished() const { return next_ >= entries_.size(); }
    // A quit entry has come due.
    bool QuitDue() const { return quitDue_; }
    // The entries dropped because their target was not ready in time (skipped ones do not count), and the first
    // of them as "the click on \"Canvas/OK\" (step 3)", "" when none was.
    int Dropped() const { return dropped_; }
    const std::string& FirstDropped() const { return firstDropped_; }
    // Whether the script was played: it came to its quit entry and no entry was dropped. When not, a line that says
    // why, with the count of dropped entries and the first of them.
    bool Played() const { return quitDue_ && dropped_ == 0; }
    std::string Outcome() const;

  private:
    // Whether the script goes on past a waiting entry now.
    bool WaitOver(const Entry& e);
    bool Due(const Entry& e) const;

    std::vector<Entry> entries_;
    size_t next_ = 0;
    std::optional<int64_t> waitSince_;
    std::optional<int64_t> readySince_;  // the frame the waited-for target was first ready
    int64_t lastQueuedMicros_ = 0;
    bool quitDue_ = false;
    int dropped_ = 0;
    std::string firstDropped_;
};

}  // namespace plat

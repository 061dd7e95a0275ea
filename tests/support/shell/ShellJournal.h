#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

// What the shell's neighbours were asked, in order, as the recording fakes note it. A test may name the
// calls it expects; any other call then fails the test at once, naming the call.
class ShellJournal {
  public:
    ShellJournal() = delete;

    // Called by the fakes and by the fixtures (page switches, checks, sounds, the overlay).
    static void Note(std::string entry);
    // Runs before every note; a fixture puts what it watches (sounds, the overlay) into the journal there.
    static inline void (*BeforeNote)() = nullptr;

    // A neighbour's call ("HenseiManager.UnitCatalog", with its arguments "3, true"): noted, and failing
    // the test when the test named other calls.
    static void Call(const std::string& call, const std::string& args = {});

    // Appends without running BeforeNote (for the watcher itself).
    static void Append(std::string entry) { entries_.push_back(std::move(entry)); }

    static const std::vector<std::string>& Entries() { return entries_; }
    // The entries noted so far, and a fresh start.
    static std::vector<std::string> Take();
    // Only calls of these names ("HenseiManager.Init") may come; empty: any.
    static void Expect(std::set<std::string> calls) { expected_ = std::move(calls); }
    static void Reset();

  private:
    static inline std::vector<std::string> entries_;
    static inline std::set<std::string> expected_;
};

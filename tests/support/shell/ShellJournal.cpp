/*
 * Keeps one process-wide list of entries: notes append to it, and taking it hands the list over
 * and leaves it empty.
 */
#include "tests/support/shell/ShellJournal.h"

#include <gtest/gtest.h>

#include <utility>

void ShellJournal::Note(std::string entry) {
    if (BeforeNote) BeforeNote();
    entries_.push_back(std::move(entry));
}

void ShellJournal::Call(const std::string& call, const std::string& args) {
    if (!expected_.empty() && !expected_.contains(call))
        ADD_FAILURE() << "unexpected call of " << call << "(" << args << ")";
    Note(args.empty() ? call : call + "(" + args + ")");
}

std::vector<std::string> ShellJournal::Take() {
    // What the hook adds at this moment still belongs to the batch being handed over.
    if (BeforeNote) BeforeNote();
    return std::exchange(entries_, {});
}

void ShellJournal::Reset() {
    entries_.clear();
    expected_.clear();
    BeforeNote = nullptr;
}

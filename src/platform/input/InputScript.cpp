/*
 * Plays a JSON list of timed input steps by feeding them into Input's queue. Parse checks the
 * entries up front and rejects the whole script at the first bad one; QueueDue, called in each
 * Input phase, then moves next_ through them in file order. An entry that is not due, or still
 * waits for its target, holds back those behind it. Due decides on time and WaitOver on the
 * target's state, and the drops and the quit met on the way give Outcome its verdict.
 */
#include "platform/input/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/base/Vector3.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace plat {
namespace {

// needsPath marks the kinds that act on an object; quit and type mark the two that QueueDue
// handles apart.
struct KindInfo {
    const char* name;
    InputEvent::Kind kind;
    bool needsPath;
    bool quit = false;
    bool type = false;
};

// The Press in the quit row is a filler: QueueDue sets quitDue_ and moves on before it would use
// the kind.
constexpr KindInfo kKinds[] = {
    {"touch", InputEvent::Kind::Press, false},
    {"tap", InputEvent::Kind::Tap, true},
    {"flick", InputEvent::Kind::Flick, true},
    {"click", InputEvent::Kind::Click, true},
    {"pointerDown", InputEvent::Kind::PointerDown, true},
    {"pointerUp", InputEvent::Kind::PointerUp, true},
    {"type", InputEvent::Kind::Type, true, false, true},
    {"quit", InputEvent::Kind::Press, false, true},
};

const KindInfo* FindKind(std::string_view name) {
    for (auto& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// A missing key reads as 0, so a touch without "x" lands at x 0, while a value of another type
// rejects the script.
float Number(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    return it->get<float>();
}

InputScript::Entry ReadEntry(const nlohmann::json& o) {
    if (!o.is_object()) throw std::invalid_argument("an event is not an object");
    InputScript::Entry e;
    if (auto f = o.find("frame"); f != o.end()) {
        if (!f->is_number_integer()) throw std::invalid_argument("\"frame\" is not an integer");
        e.frame = f->get<int64_t>();
    }
    if (auto m = o.find("ms"); m != o.end()) {
        if (!m->is_number_integer()) throw std::invalid_argument("\"ms\" is not an integer");
        e.ms = m->get<int64_t>();
    }
    if (auto a = o.find("afterMs"); a != o.end()) {
        if (!a->is_number_integer() || a->get<int64_t>() < 0)
            throw std::invalid_argument("\"afterMs\" is not a whole number of milliseconds");
        e.afterMs = a->get<int64_t>();
    }
    if (auto w = o.find("wait"); w != o.end()) {
        if (!w->is_boolean()) throw std::invalid_argument("\"wait\" is not a boolean");
        e.wait = w->get<bool>();
    }
    auto kind = o.find("kind");
    if (kind == o.end() || !kind->is_string()) throw std::invalid_argument("an event has no \"kind\"");
    e.kind = kind->get<std::string>();
    auto* info = FindKind(e.kind);
    if (!info) throw std::invalid_argument("unknown kind \"" + e.kind + "\"");
    // The comparison below is true when both marks are given or neither is. Neither is accepted
    // for a wait, a quit or an afterMs; both together, such as frame 5 with ms 100, are refused
    // for every kind.
    const bool markOptional = (e.wait || info->quit || e.afterMs) && !e.frame && !e.ms;
    if (e.frame.has_value() == e.ms.has_value() && !markOptional)
        throw std::invalid_argument("an event needs one of \"frame\" or \"ms\"");
    if (auto p = o.find("path"); p != o.end()) {
        if (!p->is_string()) throw std::invalid_argument("\"path\" is not a string");
        e.path = p->get<std::string>();
    }
    // A wait needs a path even on a touch or a quit, because WaitOver must have an object to look
    // at.
    if ((info->needsPath || e.wait) && e.path.empty()) throw std::invalid_argument("a " + e.kind + " needs a \"path\"");
    if (auto t = o.find("text"); t != o.end()) {
        if (!t->is_string()) throw std::invalid_argument("\"text\" is not a string");
        e.text = t->get<std::string>();
    }
    if (auto skip = o.find("skipWhen"); skip != o.end()) {
        if (!skip->is_string()) throw std::invalid_argument("\"skipWhen\" is not a string");
        if (!e.wait) throw std::invalid_argument("\"skipWhen\" needs \"wait\"");
        e.skipWhen = skip->get<std::string>();
    }
    if (auto skip = o.find("skipUnless"); skip != o.end()) {
        if (!skip->is_string()) throw std::invalid_argument("\"skipUnless\" is not a string");
        if (!e.wait) throw std::invalid_argument("\"skipUnless\" needs \"wait\"");
        e.skipUnless = skip->get<std::string>();
    }
    // Tests for the key and not for empty text, so "" is accepted as text to type.
    if (info->type && o.find("text") == o.end()) throw std::invalid_argument("a type needs a \"text\"");
    e.point = {Number(o, "x"), Number(o, "y")};
    e.vector = {Number(o, "vx"), Number(o, "vy")};
    return e;
}

// A name of a path, "Row(Clone)" or "Row(Clone)#2" (the second shown child of that name, from 1).
Ref<GameObject> NthChild(const Ref<GameObject>& parent, std::string_view part) {
    int nth = 1;
    if (const auto mark = part.rfind('#'); mark != std::string_view::npos) {
        const auto digits = part.substr(mark + 1);
        // At most six digits keeps the number within int, so std::stoi cannot throw.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return {};
        nth = std::stoi(std::string(digits));
        part = part.substr(0, mark);
    }
    auto transform = parent->GetTransform();
    // Each shown child of that name lowers nth, and the one that brings it to 0 is returned: for
    // "Row(Clone)#2" the first match leaves 1 and the second 0. With "#0" the loop never starts
    // and nothing is found.
    for (int i = 0; i < transform->ChildCount() && nth > 0; ++i) {
        auto child = transform->GetChild(i);
        if (!child || !child->GetGameObject()->ActiveSelf() || child->GetGameObject()->Name() != part) continue;
        if (--nth == 0) return child->GetGameObject();
    }
    return {};
}

// A path whose names may end in "#n" for the n-th of the children that share the name (rows of a list).
Ref<GameObject> Resolve(std::string_view path) {
    const auto mark = path.find('#');
    if (mark == std::string_view::npos) return GameObject::Find(path);
    // GameObject::Find takes the part before the first marked name and NthChild walks the rest:
    // "Shop/Content/Row(Clone)#2/Buy" becomes Find on "Shop/Content", then "Row(Clone)#2", then
    // "Buy". A mark in the very first name has no parent to count under, so it finds nothing.
    const auto slash = path.rfind('/', mark);
    if (slash == std::string_view::npos) return {};
    auto at = GameObject::Find(path.substr(0, slash));
    for (auto rest = path.substr(slash + 1); at && !rest.empty();) {
        const auto next = rest.find('/');
        at = NthChild(at, rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return at;
}

// Active, shown at a size a touch can hit (an object kept at scale 0 while hidden cannot be hit), and
// interactable where the object is a control.
bool Ready(const Ref<GameObject>& target) {
    if (!target || !target->ActiveInHierarchy()) return false;
    const Vector3 scale = target->GetTransform()->LossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    auto control = target->GetComponent<Selectable>();
    return !control || control->IsInteractable();
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view json, std::string* why) {
    InputScript script;
    try {
        auto doc = nlohmann::json::parse(json);
        if (!doc.is_array()) throw std::invalid_argument("the script is not an array of events");
        for (size_t i = 0; i < doc.size(); ++i) {
            try {
                script.entries_.push_back(ReadEntry(doc[i]));
            } catch (const std::invalid_argument& e) {
                // Adds the index counted from 0, so a fault in the third entry reads "event 2:
                // ...". The outer catch then logs it and gives up the whole script.
                throw std::invalid_argument("event " + std::to_string(i) + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        log::Warning(std::string("Input script rejected: ") + e.what());
        if (why) *why = e.what();
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Warning("Input script not readable: " + file.string());
        if (why) *why = "not readable";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), why);
}

// Two drops before a quit give "came to its quit; 2 steps dropped, the first ...". Only a quit
// without drops takes the early return.
std::string InputScript::Outcome() const {
    std::string line;
    if (!quitDue_)
        line = "Input script: ended without its quit";
    else if (dropped_ > 0)
        line = "Input script: came to its quit";
    else
        return "Input script: played to its quit";
    if (dropped_ == 0) return line + "; no step dropped";
    return line + "; " + std::to_string(dropped_) + (dropped_ == 1 ? " step" : " steps") + " dropped, the first " +
           firstDropped_;
}

bool InputScript::Due(const Entry& e) const {
    // When an entry has both afterMs and a time mark, both must have passed. lastQueuedMicros_
    // starts at 0, so before anything is queued afterMs counts from the clock's zero.
    if (e.afterMs && Time::RealMicros() < lastQueuedMicros_ + *e.afterMs * 1000) return false;
    if (e.frame) return Time::FrameCount() >= *e.frame;
    // An entry with neither mark is due at once; "ms": 4000 is compared as 4,000,000 microseconds.
    return !e.ms || Time::RealMicros() >= *e.ms * 1000;
}

void InputScript::ReplaceTypedText(const std::string& text) {
    for (auto& e : entries_)
        if (e.kind == "type") e.text = text;
}

// True tells QueueDue to queue the entry. On false, waitSince_ carries the rest: set means keep
// waiting, empty means the entry was dropped or skipped and next_ already stands on the following
// one. A false return with waitSince_ empty and next_ unmoved would make QueueDue loop without
// end.
bool InputScript::WaitOver(const Entry& e) {
    // Only as the entry comes due: once it waits, its screen is known to be there.
    const bool firstLook = !waitSince_ && !readySince_;
    if (firstLook && !e.skipUnless.empty()) {
        const auto screen = Resolve(e.skipUnless);
        if (!screen || !screen->ActiveInHierarchy()) {
            log::Info("Input script: skipped the " + e.kind + " on \"" + e.path + "\", \"" + e.skipUnless +
                      "\" is not there");
            ++next_;
            return false;
        }
    }
    // Checked on every look, so an entry can still be skipped after it has begun to wait.
    if (!e.skipWhen.empty() && Ready(Resolve(e.skipWhen))) {
        log::Info("Input script: skipped the " + e.kind + " on \"" + e.path + "\", \"" + e.skipWhen + "\" is there");
        waitSince_.reset();
        readySince_.reset();
        ++next_;
        return false;
    }
    if (Ready(Resolve(e.path))) {
        // Ready since an earlier frame: the target's components have started and bound their controls.
        if (!readySince_) readySince_ = Time::FrameCount();
        // A target first ready in frame 100 lets its entry go in frame 101 at the earliest.
        if (Time::FrameCount() > *readySince_) {
            waitSince_.reset();
            readySince_.reset();
            return true;
        }
        // Set even though the target is ready, since QueueDue takes an empty waitSince_ for a
        // dropped entry.
        if (!waitSince_) waitSince_ = Time::RealMicros();
        return false;
    }
    // A target that stops being ready starts its frame count again, while waitSince_ keeps running
    // from the first look.
    readySince_.reset();
    if (!waitSince_) waitSince_ = Time::RealMicros();
    if (Time::RealMicros() - *waitSince_ < kWaitMicros) return false;
    log::Warning("Input script: dropped the " + e.kind + " on \"" + e.path + "\", not ready after 30 s");
    // The step number is read before next_ moves on and counts from 1, so next_ at 2 is named step
    // 3.
    if (dropped_++ == 0)
        firstDropped_ = "the " + e.kind + " on \"" + e.path + "\" (step " + std::to_string(next_ + 1) + ")";
    waitSince_.reset();
    ++next_;
    return false;
}

void InputScript::QueueDue() {
    // Goes on within one call while entries are due, so several can land in the same phase.
    while (next_ < entries_.size() && Due(entries_[next_])) {
        if (entries_[next_].wait && !WaitOver(entries_[next_])) {
            if (waitSince_) return;  // still waiting
            continue;                // dropped
        }
        const Entry& e = entries_[next_++];
        const KindInfo* info = FindKind(e.kind);
        // Moves only for entries that get past their wait, a quit included, so afterMs counts from
        // the last of those and not from a dropped or skipped one.
        lastQueuedMicros_ = Time::RealMicros();
        if (info->quit) {
            // The loop goes on after a quit, so later entries that are already due are still
            // queued.
            quitDue_ = true;
            continue;
        }
        if (!info->needsPath) {
            Input::Queue(InputEvent::PressAt(e.point));
            continue;
        }
        auto target = Resolve(e.path);
        if (!target) log::Warning("Input script: no active object at \"" + e.path + "\"");
        if (info->type) {
            auto event = InputEvent::On(info->kind, {});
            // Without a target, the event is still queued with an empty field, and its outcome
            // tells what came of it.
            event.field = target ? target->GetComponent<InputField>() : Ref<InputField>();
            event.text = e.text;
            Input::Queue(std::move(event));
            return;
        }
        auto event = InputEvent::On(info->kind, target);
        // Input::Queue replaces this with the object's place on screen; the point from the file
        // stays only when the path found no object.
        event.position = e.point;
        event.flick = e.vector;
        Input::Queue(std::move(event));
    }
}

}  // namespace plat

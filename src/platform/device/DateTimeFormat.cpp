/*
 * Writes a clock time as text from a custom pattern or a one-letter standard form. FormatDateTime
 * chooses the pattern and the table of names, then a Writer made for that one call walks the
 * pattern in runs of equal characters and appends to a single string. Runs that Field knows become
 * numbers, names, fractions or offsets, and other characters are copied unchanged. The Writer
 * takes the ticks as they are, so a shift to UTC has to be done before it is built.
 */
#include "platform/device/DateTimeFormat.h"

#include <fmt/format.h>

#include <string>

#include "platform/device/Device.h"
#include "platform/format/FormatError.h"

namespace plat::detail {
namespace {

// Names of the Japanese culture, which the game's texts use, and of the invariant one for "R".
struct Names {
    // Sunday comes first, because the numeric value of DayOfWeek is the index.
    const char* days[7];
    const char* abbreviatedDays[7];
    const char* months[12];
    const char* abbreviatedMonths[12];
    const char* am;
    const char* pm;
    const char* era;
};

const Names kJapanese = {
    {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
    {"日", "月", "火", "水", "木", "金", "土"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    "午前",
    "午後",
    "西暦",
};

const Names kInvariant = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    "AM",
    "PM",
    "A.D.",
};

// The noreturn attribute lets FormatDateTime end in this call without returning a string.
[[noreturn]] void BadPattern(std::string_view pattern) {
    throw FormatError("not a valid date-time format: \"" + std::string(pattern) + "\"");
}

// The sign is split off first, since / and % on negative minutes would give negative parts. For
// -570 minutes, count 1 gives "-9", 2 gives "-09" and 3 gives "-09:30"; the shorter forms drop the
// minutes.
std::string Offset(int64_t offsetTicks, int count) {
    const int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
    const char sign = minutes < 0 ? '-' : '+';
    const int64_t magnitude = minutes < 0 ? -minutes : minutes;
    if (count == 1) return fmt::format("{}{}", sign, magnitude / 60);
    if (count == 2) return fmt::format("{}{:02}", sign, magnitude / 60);
    return fmt::format("{}{:02}:{:02}", sign, magnitude / 60, magnitude % 60);
}

// Keeps references to the subject and the names, so it must not outlive either. The output is
// never cleared, so one Writer serves one Write call.
class Writer {
  public:
    Writer(const DateTimeSubject& s, const Names& names) : s_(s), names_(names), value_(s.ticks) {}

    std::string Write(std::string_view pattern) {
        for (size_t i = 0; i < pattern.size();) {
            const char c = pattern[i];
            // The run length selects the width or form of a field: "yyyy/MM" is read as runs of 4,
            // 1 and 2.
            size_t n = 1;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            switch (c) {
                case '\'':
                case '"': {
                    // The same quote character has to close the literal, so the other kind may
                    // stand inside it. The run length plays no part here, and an empty pair writes
                    // nothing.
                    const size_t close = pattern.find(c, i + 1);
                    if (close == std::string_view::npos) BadPattern(pattern);
                    out_.append(pattern.substr(i + 1, close - i - 1));
                    i = close + 1;
                    continue;
                }
                case '\\':
                    if (i + 1 >= pattern.size()) BadPattern(pattern);
                    out_.push_back(pattern[i + 1]);
                    i += 2;
                    continue;
                case '%':
                    // "%x" writes the single specifier x.
                    if (i + 1 >= pattern.size() || pattern[i + 1] == '%') BadPattern(pattern);
                    // The prefix makes a lone specifier reachable, because a one-letter pattern is
                    // taken as a standard form: on 5 March "%d" gives "5", while "d" gives the
                    // whole date.
                    if (!Field(pattern[i + 1], 1, pattern)) out_.push_back(pattern[i + 1]);
                    i += 2;
                    continue;
                default:
                    if (!Field(c, static_cast<int>(n), pattern)) {
                        // One byte at a time is enough for UTF-8 text, as bytes above 0x7F match
                        // no specifier and come out in order.
                        out_.push_back(c);
                        i += 1;
                        continue;
                    }
                    i += n;
            }
        }
        return out_;
    }

  private:
    void Name(const char* const* names, int index) { out_ += names[index]; }

    // Pads with zeros but never cuts: 7 at count 2 gives "07", and 12 at count 1 stays "12".
    void Number(int value, int count) { out_ += fmt::format("{:0{}}", value, count < 2 ? 1 : count); }

    // Returns false with nothing written when c is not a specifier; Write then copies the
    // character itself.
    bool Field(char c, int n, std::string_view pattern) {
        const int hour = value_.Hour();
        switch (c) {
            case 'y': {
                const int year = value_.Year();
                // The year 2005 becomes "5" for "y", "05" for "yy" and "2005" for "yyyy".
                n <= 2 ? Number(year % 100, n) : Number(year, n);
                return true;
            }
            case 'M':
                if (n <= 2) {
                    Number(value_.Month(), n);
                } else {
                    Name(n == 3 ? names_.abbreviatedMonths : names_.months, value_.Month() - 1);
                }
                return true;
            case 'd':
                if (n <= 2) {
                    Number(value_.Day(), n);
                } else {
                    Name(n == 3 ? names_.abbreviatedDays : names_.days, static_cast<int>(value_.DayOfWeek()));
                }
                return true;
            case 'H':
                Number(hour, std::min(n, 2));
                return true;
            case 'h':
                // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
                Number(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
                return true;
            case 'm':
                Number(value_.Minute(), std::min(n, 2));
                return true;
            case 's':
                Number(value_.Second(), std::min(n, 2));
                return true;
            case 'f':
            case 'F':
                Fraction(c == 'F', n, pattern);
                return true;
            case 't': {
                const char* mark = hour < 12 ? names_.am : names_.pm;
                // A single "t" takes the first character of the mark. A set high bit means a
                // Japanese character of three UTF-8 bytes, otherwise it is one ASCII byte, so any
                // new mark has to fit one of these two cases.
                out_ += n == 1 ? std::string(mark, mark[0] & 0x80 ? 3 : 1) : std::string(mark);
                return true;
            }
            case 'z':
                out_ += Offset(s_.offsetTicks, std::min(n, 3));
                return true;
            case 'K':
                // The offset or "Z" is repeated for every letter of the run; an Unspecified
                // date-time writes nothing.
                for (int k = 0; k < n; ++k) {
                    if (s_.isOffsetValue || s_.kind == DateTimeKind::Local) {
                        out_ += Offset(s_.offsetTicks, 3);
                    } else if (s_.kind == DateTimeKind::Utc) {
                        out_ += "Z";
                    }
                }
                return true;
            case 'g':
                out_ += names_.era;
                return true;
            default:
                return false;
        }
    }

    void Fraction(bool trim, int n, std::string_view pattern) {
        if (n > 7) BadPattern(pattern);
        int64_t fraction = s_.ticks % TimeSpan::TicksPerSecond;
        // A second has 10,000,000 ticks, hence seven digits at most. Each missing digit costs one
        // division, which truncates: 1,239,999 ticks at n = 3 give 123. The zero padding below
        // keeps the place value, so 50,000 ticks give "005".
        for (int k = n; k < 7; ++k) fraction /= 10;
        std::string digits = fmt::format("{:0{}}", fraction, n);
        if (trim) {
            while (!digits.empty() && digits.back() == '0') digits.pop_back();
            // An empty "F" part takes the point before it along.
            if (digits.empty() && !out_.empty() && out_.back() == '.') out_.pop_back();
        }
        out_ += digits;
    }

    const DateTimeSubject& s_;
    const Names& names_;
    DateTime value_;
    std::string out_;
};

struct Standard {
    char letter;
    const char* pattern;
    bool invariant;
    bool universal;  // an offset value is written as UTC
};

// Letters are case-sensitive. The quotes around GMT are needed, since a bare M would be written as
// the month.
constexpr Standard kStandards[] = {
    {'d', "yyyy/MM/dd", false, false},
    {'D', "yyyy'年'M'月'd'日'", false, false},
    {'f', "yyyy'年'M'月'd'日' H:mm", false, false},
    {'F', "yyyy'年'M'月'd'日' H:mm:ss", false, false},
    {'g', "yyyy/MM/dd H:mm", false, false},
    {'G', "yyyy/MM/dd H:mm:ss", false, false},
    {'M', "M'月'd'日'", false, false},
    {'m', "M'月'd'日'", false, false},
    {'O', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", true, false},
    {'o', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", true, false},
    {'R', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true, true},
    {'r', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true, true},
    {'s', "yyyy'-'MM'-'dd'T'HH':'mm':'ss", true, false},
    {'t', "H:mm", false, false},
    {'T', "H:mm:ss", false, false},
    {'u', "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", true, true},
    {'Y', "yyyy'年'M'月'", false, false},
    {'y', "yyyy'年'M'月'", false, false},
};

}  // namespace

std::string FormatDateTime(DateTimeSubject subject, std::string_view pattern) {
    if (pattern.empty()) pattern = "G";
    if (pattern.size() > 1) return Writer(subject, kJapanese).Write(pattern);
    for (const Standard& standard : kStandards) {
        if (standard.letter != pattern[0]) continue;
        // An offset value of 12:00 at +09:00 is written as 03:00. A plain DateTime keeps its clock
        // time whatever its kind. The subject is a copy, so the caller's value stays as it was.
        if (standard.universal && subject.isOffsetValue) {
            subject.ticks -= subject.offsetTicks;
            subject.offsetTicks = 0;
        }
        return Writer(subject, standard.invariant ? kInvariant : kJapanese).Write(standard.pattern);
    }
    BadPattern(pattern);
}

}  // namespace plat::detail

/*
 * Reads the fixed set of date-time forms from left to right, without backtracking. The character
 * after the four-digit year chooses the dashed or the slashed reader, both of which fill a Fields
 * through a shared Cursor. Ranges are checked once the whole text is consumed, and the ticks are
 * computed last, so a failed TryParse leaves the caller's result untouched.
 */
#include <string>

#include "platform/device/DateTime.h"
#include "platform/format/FormatError.h"

namespace plat {
namespace {

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // minDigits..maxDigits digits; a digit right after them is a failure of the next step.
    bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
        // Stops at maxDigits even if more digits follow, and callers ask for seven at most, so the
        // int cannot overflow. On failure the digits read stay consumed.
        int n = 0;
        value = 0;
        while (n < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        if (count) *count = n;
        return n >= minDigits;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    bool hasOffset = false;
    int offsetMinutes = 0;
};

// "[:ss[.fffffff]]" after the minutes; the fraction only where `fraction` allows it.
bool ReadSeconds(Cursor& c, Fields& f, bool fraction) {
    if (!c.Take(':')) return true;
    if (!c.Digits(2, 2, f.second)) return false;
    if (!fraction || !c.Take('.')) return true;
    int digits = 0;
    int value = 0;
    if (!c.Digits(1, 7, value, &digits)) return false;
    f.fractionTicks = value;
    // Scales the digits to 100 ns ticks: ".5" is read as 5 with one digit and becomes 5,000,000.
    for (int k = digits; k < 7; ++k) f.fractionTicks *= 10;
    return true;
}

bool ReadOffset(Cursor& c, Fields& f) {
    if (c.Take('Z')) {
        f.hasOffset = true;
        return true;
    }
    const bool minus = c.Take('-');
    // A missing offset is valid and leaves hasOffset false, which TryParse treats differently from
    // an explicit zero offset.
    if (!minus && !c.Take('+')) return true;
    int hours = 0;
    int minutes = 0;
    if (!c.Digits(2, 2, hours) || !c.Take(':') || !c.Digits(2, 2, minutes)) return false;
    // The last test is needed for the hour 14 itself: "+14:00" passes, "+14:30" does not.
    if (hours > 14 || minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    f.hasOffset = true;
    f.offsetMinutes = (minus ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

// yyyy-MM-ddTHH:mm[:ss[.f]][offset] and yyyy-MM-dd HH:mm[:ss], after the year.
bool ReadDashed(Cursor& c, Fields& f) {
    if (!c.Digits(2, 2, f.month) || !c.Take('-') || !c.Digits(2, 2, f.day)) return false;
    const bool iso = c.Take('T');
    if (!iso && !c.Take(' ')) return false;
    if (!c.Digits(2, 2, f.hour) || !c.Take(':') || !c.Digits(2, 2, f.minute)) return false;
    if (!ReadSeconds(c, f, iso)) return false;
    // Only the "T" form may carry a fraction or an offset; after a space, either is left unread
    // and fails the AtEnd test in TryParse.
    return !iso || ReadOffset(c, f);
}

// yyyy/M/d H:mm[:ss] and yyyy/MM/dd, after the year.
bool ReadSlashed(Cursor& c, Fields& f) {
    int monthDigits = 0;
    int dayDigits = 0;
    if (!c.Digits(1, 2, f.month, &monthDigits) || !c.Take('/') || !c.Digits(1, 2, f.day, &dayDigits)) return false;
    // A date without a time needs two digits in both parts: "2024/03/05" passes, "2024/3/5" does
    // not.
    if (c.AtEnd()) return monthDigits == 2 && dayDigits == 2;
    if (!c.Take(' ') || !c.Digits(1, 2, f.hour) || !c.Take(':') || !c.Digits(2, 2, f.minute)) return false;
    return ReadSeconds(c, f, false);
}

bool InRange(const Fields& f) {
    // The month is tested first, so DaysInMonth is asked about valid months only.
    if (f.year < 1 || f.month < 1 || f.month > 12) return false;
    return f.day >= 1 && f.day <= DateTime::DaysInMonth(f.year, f.month) && f.hour <= 23 && f.minute <= 59 &&
           f.second <= 59;
}

}  // namespace

bool DateTime::TryParse(std::string_view text, DateTime& result) {
    Cursor c(text);
    Fields f;
    if (!c.Digits(4, 4, f.year)) return false;
    bool read = false;
    if (c.Take('-')) {
        read = ReadDashed(c, f);
    } else if (c.Take('/')) {
        read = ReadSlashed(c, f);
    }
    if (!read || !c.AtEnd() || !InRange(f)) return false;

    // The fraction is added separately because the constructor has no parameter finer than
    // milliseconds.
    const int64_t clock = DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second).Ticks() + f.fractionTicks;
    if (!f.hasOffset) {
        result = DateTime(clock, DateTimeKind::Unspecified, 0);
        return true;
    }
    // East of UTC the offset is subtracted: 00:30 at +09:00 is 15:30 UTC on the day before. At the
    // edges of the calendar this can leave the range, hence the test that follows.
    const int64_t utc = clock - f.offsetMinutes * TimeSpan::TicksPerMinute;
    if (utc < 0 || utc > MaxTicks) return false;
    result = DateTime(utc, DateTimeKind::Utc, 0).ToLocalTime();
    return true;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime result;
    if (!TryParse(text, result)) throw FormatError("not a recognised date-time: \"" + std::string(text) + "\"");
    return result;
}

}  // namespace plat

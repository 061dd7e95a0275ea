#pragma once

#include "net/WireReader.h"
#include "net/WireWriter.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"

// The timestamp extension (type -1) of an instant in UTC: 32 bits when there are no nanoseconds and the
// seconds fit 32 unsigned bits, 64 bits when the seconds fit 34 bits, 96 bits otherwise. A value that is
// not UTC is taken as the device's local time.
void WriteDateTime(WireWriter& w, const plat::DateTime& value);
// Any of the three forms; the result is UTC.
plat::DateTime ReadDateTime(WireReader& r);

// [the clock time as a timestamp as if it were UTC, the offset in minutes as int16].
void WriteDateTimeOffset(WireWriter& w, const plat::DateTimeOffset& value);
plat::DateTimeOffset ReadDateTimeOffset(WireReader& r);

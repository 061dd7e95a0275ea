#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/DateTime.h"

namespace plat::detail {

// What a date pattern is written from: the clock ticks, the kind, and the offset that "z" and "K" show.
struct DateTimeSubject {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetTicks = 0;
    bool isOffsetValue = false;  // a DateTimeOffset: "K" always shows the offset
};

std::string FormatDateTime(DateTimeSubject subject, std::string_view pattern);

}  // namespace plat::detail

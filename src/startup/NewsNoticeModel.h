#pragma once

#include <string>
#include <vector>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// One notice of the news feed, member by member as the feed sends it. The list popup reads the parsed
// feed directly; these records only mirror its format.
struct NewsNoticeModel {
    std::string Title;
    std::string Category;
    plat::DateTime PostDate;
    std::string Url;
    std::string ThumbnailUrl;
    VD_FIELDS(NewsNoticeModel, Title, Category, PostDate, Url, ThumbnailUrl)
};

// The feed's notices in display order.
struct NewsNotices {
    std::vector<NewsNoticeModel> notice;
    VD_FIELDS(NewsNotices, notice)
};

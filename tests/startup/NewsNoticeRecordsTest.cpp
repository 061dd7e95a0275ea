#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/device/DateTime.h"
#include "startup/NewsNoticeModel.h"

namespace {

// The records mirror the feed: one field per member of a notice, under the member's own name, and the
// post date as a date-time rather than its text.
TEST(NewsNoticeRecords, NameTheFeedMembersAndHoldTheNoticesInFeedOrder) {
    const std::vector<std::string_view> members(NewsNoticeModel::FieldNames.begin(), NewsNoticeModel::FieldNames.end());
    EXPECT_EQ(members, (std::vector<std::string_view>{"Title", "Category", "PostDate", "Url", "ThumbnailUrl"}));
    static_assert(std::is_same_v<decltype(NewsNoticeModel::PostDate), plat::DateTime>);
    EXPECT_EQ(NewsNotices::FieldNames[0], "notice");

    NewsNotices feed;
    NewsNoticeModel maintenance, event;
    maintenance.Title = "メンテナンスのお知らせ";
    maintenance.Category = "重要";
    maintenance.PostDate = plat::DateTime(2026, 4, 1, 12, 30, 0);
    event.Title = "新イベント";
    event.Category = "イベント";
    feed.notice = {maintenance, event};
    ASSERT_EQ(feed.notice.size(), 2u);
    EXPECT_EQ(feed.notice[0].Category, "重要");
    EXPECT_EQ(feed.notice[0].PostDate.ToString("yyyy/MM/dd HH:mm"), "2026/04/01 12:30");
    EXPECT_EQ(feed.notice[1].Title, "新イベント");
    EXPECT_TRUE(feed.notice[1].Url.empty() && feed.notice[1].ThumbnailUrl.empty());
}

}  // namespace

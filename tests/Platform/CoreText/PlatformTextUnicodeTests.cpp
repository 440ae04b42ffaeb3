#include <gtest/gtest.h>

#include <vector>

#include "Platform/CoreText/PlatformTextUnicode.h"

namespace {

std::vector<size_t> clusterEnds(PlatformTextBreakCursor& cursor, size_t length) {
    std::vector<size_t> ends;
    for (size_t pos = 0; pos < length;) ends.push_back(pos = cursor.clusterEnd(pos));
    return ends;
}

TEST(PlatformTextBreakCursorTest, CursorsAliveTogetherDoNotDisturbEachOther) {
    const std::u16string family = u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b";  // a, family, b
    const std::u16string marks = u"e\u0301e\u0301 x";
    PlatformTextBreakCursor first(family);
    EXPECT_EQ(first.clusterEnd(0), 1u);
    {
        PlatformTextBreakCursor second(marks);  // the thread's iterators are taken: opens its own
        EXPECT_EQ(first.clusterEnd(1), 9u);
        EXPECT_EQ(clusterEnds(second, marks.size()), (std::vector<size_t>{2, 4, 5, 6}));
        EXPECT_EQ(second.lineBreakAtOrAfter(1), 5u);
        EXPECT_EQ(first.lineBreakAtOrAfter(1), 1u);
    }
    EXPECT_EQ(first.clusterEnd(9), 10u);
    EXPECT_EQ(first.lineBreakAtOrAfter(2), 9u);
    EXPECT_EQ(first.lineBreakAtOrAfter(10), 10u);
}

TEST(PlatformTextBreakCursorTest, CarriageReturnLineFeedIsOneCluster) {
    const std::u16string text = u"a\r\nb";
    PlatformTextBreakCursor cursor(text);
    EXPECT_EQ(clusterEnds(cursor, text.size()), (std::vector<size_t>{1, 3, 4}));
}

}  // namespace

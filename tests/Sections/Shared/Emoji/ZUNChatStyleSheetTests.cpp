#include <gtest/gtest.h>

#include <type_traits>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"

namespace {

// The chat sheet adds values only: none of its names is a base value.
template <class Sheet, class Getter>
constexpr bool chatSheetTestAnswers(Getter) {
    return std::is_invocable_v<Getter, const Sheet&>;
}
#define ZUN_EXPECT_NEW_CHAT_VALUE(Parent, type, name, Name)                                                      \
    static_assert(                                                                                               \
        !chatSheetTestAnswers<Parent>([](const auto& sheet) -> decltype(sheet.name()) { return sheet.name(); }), \
        #name " is already a base value");
ZUN_CHAT_STYLE_SHEET_VALUES(ZUN_EXPECT_NEW_CHAT_VALUE, ZUNStyleSheet)
#undef ZUN_EXPECT_NEW_CHAT_VALUE

class ZUNChatStyleSheetTests : public PlatformTest {};

TEST_F(ZUNChatStyleSheetTests, ValuesAtEachScreenWidth) {
    struct Case {
        CGFloat width;
        CGFloat headerImageViewSize, itemMinimumTrailingMargin, contentLeftInset, squareTitleMinimumWidth,
            inputTextViewMinimumHeight, emojiPanelHeight;
    };
    const Case cases[] = {
        {320, 36, 25, 13, 88, 46, 177},
        {375, 42, 30, 14, 104, 51, 207},
        // Three separately rounded lengths: 9 + 9 + 18 + 18, where 64 units would give 37 + 18.
        {414, 46, 32, 15, 114, 54, 229},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PlatformDevice::setScreen(CGSizeMake(c.width, 736), 2);
        ZUNChatStyleSheet sheet;
        EXPECT_EQ(sheet.headerImageViewSize(), c.headerImageViewSize);
        EXPECT_EQ(sheet.itemMinimumTrailingMargin(), c.itemMinimumTrailingMargin);
        EXPECT_EQ(sheet.contentLeftEdgeInsets().left, c.contentLeftInset);
        EXPECT_EQ(sheet.squareStyleEntryTitleMinimumWidth(), c.squareTitleMinimumWidth);
        EXPECT_EQ(sheet.inputTextViewMinimumHeight(), c.inputTextViewMinimumHeight);
        EXPECT_EQ(sheet.emojiPanelHeight(), c.emojiPanelHeight);
        EXPECT_EQ(sheet.inlineEmojiSize(), 22);
        EXPECT_EQ(sheet.contentBubbleCornerSize(), 6);
    }
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    ZUNChatStyleSheet sheet;
    EXPECT_EQ(sheet.contentLeftEdgeInsets(), UIEdgeInsetsMake(8, 14, 8, 8));
    EXPECT_DOUBLE_EQ(sheet.maximumImageWHRatio(), 16.0 / 9.0);
}

TEST_F(ZUNChatStyleSheetTests, SharedSheetAnswersBaseValuesWithTheBaseObjects) {
    const auto chat = ZUNChatStyleSheet::currentStyleSheet();
    const auto base = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(chat, ZUNChatStyleSheet::defaultStyleSheet());
    EXPECT_EQ(&chat->colorOfBackground(), &base->colorOfBackground());
    EXPECT_EQ(chat->entryRightBorderColor(), base->colorOfBlueTint());
    EXPECT_EQ(chat->entryDefaultIcons(), (ZUNStyleSheetImageNameMap{{"article", "img_share_news"},
                                                                    {"gift", "img_share_gift"},
                                                                    {"expert-help", "img_share_help"},
                                                                    {"wall-image", "img_share_me"},
                                                                    {"wall", "img_share_show"}}));
    EXPECT_DOUBLE_EQ(chat->contentLeftHighlightedFillColor()->alpha(), 0.18);
}

}  // namespace

#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNChatStyleSheet::ChatValues> chatStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNChatStyleSheet::ChatValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    auto hexa = [](std::uint32_t rgb, CGFloat alpha) { return colorWithHex(rgb, alpha); };
    const auto black = UIColor::blackColor();
    v.headerImageViewSize = s(80);
    v.contentHeaderImageInnerMargin = s(4);
    v.itemMinimumTrailingMargin = base.lengthOfGlobalLeftRightMargin() + v.headerImageViewSize * 0.5 - s(16);
    v.contentBubbleCornerSize = 6;
    v.contentLeftEdgeInsets = UIEdgeInsetsMake(s(16), s(16) + v.contentBubbleCornerSize, s(16), s(16));
    v.contentLeftFillColor = hex(0xE0E0E0);
    v.contentRightFillColor = hex(0x5591DE);
    v.contentLeftHighlightedFillColor = black->colorWithAlphaComponent(0.18);
    v.entryLeftBorderColor = hex(0xD6D6D6);
    v.entryRightBorderColor = base.colorOfBlueTint();
    v.emojiMessageHeight = s(160);
    v.imageMaximumSize = s(240);
    v.maximumImageWHRatio = 16.0 / 9.0;
    v.squareStyleEntryIconSize = s(110);
    v.squareStyleEntryTitleWidth = s(376);
    v.squareStyleEntryTitleMinimumWidth = s(320) - v.squareStyleEntryIconSize - base.lengthOfHorizontalSpacing3();
    v.circleStyleEntryIconSize = s(110);
    v.circleStyleEntryTitleHeight = s(40);
    v.circleStyleEntryContentWidth = s(320);
    v.entryDefaultIcons = ZUNStyleSheetImageNameMap{
        {"article", "img_share_news"},  {"gift", "img_share_gift"}, {"expert-help", "img_share_help"},
        {"wall-image", "img_share_me"}, {"wall", "img_share_show"},
    };
    v.itemLineSpacing = s(48);
    v.itemTitleHeight = s(30);
    v.inputTextViewMinimumHeight = s(16) + s(16) + s(32) + 18;
    v.emojiPanelHeight = s(398);
    v.entryHeaderImageViewSize = s(110);
    v.entryHeaderImageViewRightMargin = s(24);
    v.entryNameContentInnerMargin = s(16);
    v.entryStateImageViewRightMargin = s(4);
    v.friendRequestHeight = s(124);
    v.friendRequestButtonSize = CGSizeMake(s(124), s(56));
    v.friendRequestTitleLeftMargin = s(16);
    v.emojiBottomBarHeight = s(80);
    v.emojiGroupSegmentWidth = s(120);
    v.emojiSendButtonSize = CGSizeMake(s(124), s(56));
    v.emojiPageControlCurrentPageIndicatorColor = hex(0xA0A0A2);
    v.emojiPageControlIndicatorColor = hexa(0xA0A0A2, 0.3);
    v.charEmojiSize = s(56);
    v.charEmojiRowCount = 3;
    v.charEmojiColumnCount = 8;
    v.inlineEmojiSize = 22;
    v.emoticonEmojiRowCount = 2;
    v.emoticonEmojiColumnCount = 4;
    v.emoticonEmojiSectionInsets =
        UIEdgeInsetsMake(base.lengthOfVerticalSpacing2(), s(40), base.lengthOfVerticalSpacing2(), s(40));
    v.emoticonEmojiPreviewSize = CGSizeMake(s(240), s(256));
    v.titleSegmentedControlSegmentWidth = s(144);
    v.badgeViewXOffset = s(44);
    return values;
}

}  // namespace

ZUNChatStyleSheet::ZUNChatStyleSheet() : chat_(chatStyleSheetMakeValues(*this)) {}

ZUNChatStyleSheet::ZUNChatStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), chat_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, chatStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNChatStyleSheet, SharedValues{})

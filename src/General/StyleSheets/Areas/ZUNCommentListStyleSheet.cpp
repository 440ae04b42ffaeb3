/*
 * Builds the measures, colours and fonts for comment lists and the comment input bar, and hands
 * them to the sheet as one shared record. Both constructors fill that record through the same
 * function, so a value changed there reaches the shared sheet and separately made ones alike.
 * Sizes are worked out once, when the sheet is built, from the screen metrics read at that moment.
 */
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

// The base sheet is not read, so the constructors can pass *this while the object is still being
// built.
std::shared_ptr<ZUNCommentListStyleSheet::CommentListValues> commentListStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNCommentListStyleSheet::CommentListValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    const bool small = m.isShortScreen();
    // Values that go through s follow the screen's scale; plain numbers further down, such as the
    // toolbar height of 47, stay the same on every screen.
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    auto hexa = [](std::uint32_t rgb, CGFloat alpha) { return colorWithHex(rgb, alpha); };
    const auto white = UIColor::whiteColor();
    v.commentHeaderLeftMargin = s(24);
    v.commentHeaderImageViewTopMargin = s(32);
    v.commentBottomMargin = s(32);
    v.commentTopMargin = s(24);
    v.commentImagesSize = CGSizeMake(s(160), s(160));
    v.parentCommentLabelTopMargin = s(16);
    v.parentCommentLabelBottomMargin = s(16);
    v.parentCommentLabelLeftRightMargin = s(16);
    v.parentCommentTopMargin = s(38);
    v.parentCommentCornerRadius = s(4);
    v.parentCommentIndicatorHeight = s(16);
    v.parentCommentIndicatorWidth = s(54);
    v.parentCommentIndicatorOffset = s(16);
    v.parentCommentHeaderViewTopMargin = s(14);
    // The alpha is 0.1 rounded to single precision, about 0.1000000015, so it does not equal a
    // double 0.1.
    v.parentCommentBorderColor = hexa(0x101317, static_cast<float>(0.1));
    v.parentCommentFillColor = hex(0xEDEDED);
    v.firstCellIndicatorIconFont = UIFont::systemFontOfSize(10);
    v.firstCellIndicatorPadding = 3;
    v.commentTitleViewHeight = 22;
    v.inputCommentTextFieldBackgroundColor = white;
    v.inputCommentTextFieldBorderColor = hex(0xFAFAFA);
    v.inputCommentTextFieldEdgeInsets = UIEdgeInsetsMake(7, 14, 7, 14);
    v.inputCommentTextFieldCornerRadius = 2;
    v.inputCommentTextFieldMinimumHeight = 35;
    v.inputCommentToolbarButtonContentInsets = UIEdgeInsetsMake(14, 14, 11, 14);
    v.inputCommentToolbarHeight = 47;
    v.inputCommentPickedImageSize = CGSizeMake(s(120), s(120));
    v.inputCommentPickedItemViewInsets = UIEdgeInsetsMake(0, 0, 4, 0);
    v.gameForumPostCommentAcceptButtonSize = CGSizeMake(s(120), s(56));
    v.inputCommentPickedImageRightMargin = small ? s(8) : s(20);
    v.inputCommentPickedImageViewBottomMargin = small ? s(8) : s(16);
    // Reads the minimum height, so it must come after that assignment. On a short screen both
    // limits are 35 and leave no range to grow; otherwise the range is 35 to 76.
    v.inputCommentTextFieldMaximumHeight = small ? v.inputCommentTextFieldMinimumHeight : 76;
    return values;
}

}  // namespace

ZUNCommentListStyleSheet::ZUNCommentListStyleSheet() : commentList_(commentListStyleSheetMakeValues(*this)) {}

ZUNCommentListStyleSheet::ZUNCommentListStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      commentList_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, commentListStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNCommentListStyleSheet, SharedValues{})

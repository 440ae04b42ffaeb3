#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of chat pages and the emoji input panel (also read by the comment and forum composers and the
// my-space news page). It adds these values to the base sheet's and changes none of those; its shared sheet answers
// inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and
// ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_CHAT_STYLE_SHEET_VALUES(X, owner)                                                            \
    X(owner, CGFloat, headerImageViewSize, HeaderImageViewSize)                                          \
    X(owner, CGFloat, contentHeaderImageInnerMargin, ContentHeaderImageInnerMargin)                      \
    X(owner, CGFloat, itemMinimumTrailingMargin, ItemMinimumTrailingMargin)                              \
    X(owner, CGFloat, contentBubbleCornerSize, ContentBubbleCornerSize)                                  \
    X(owner, UIEdgeInsets, contentLeftEdgeInsets, ContentLeftEdgeInsets)                                 \
    X(owner, std::shared_ptr<UIColor>, contentLeftFillColor, ContentLeftFillColor)                       \
    X(owner, std::shared_ptr<UIColor>, contentRightFillColor, ContentRightFillColor)                     \
    X(owner, std::shared_ptr<UIColor>, contentLeftHighlightedFillColor, ContentLeftHighlightedFillColor) \
    X(owner, std::shared_ptr<UIColor>, entryLeftBorderColor, EntryLeftBorderColor)                       \
    X(owner, std::shared_ptr<UIColor>, entryRightBorderColor, EntryRightBorderColor)                     \
    X(owner, CGFloat, emojiMessageHeight, EmojiMessageHeight)                                            \
    X(owner, CGFloat, imageMaximumSize, ImageMaximumSize)                                                \
    X(owner, CGFloat, maximumImageWHRatio, MaximumImageWHRatio)                                          \
    X(owner, CGFloat, squareStyleEntryIconSize, SquareStyleEntryIconSize)                                \
    X(owner, CGFloat, squareStyleEntryTitleWidth, SquareStyleEntryTitleWidth)                            \
    X(owner, CGFloat, squareStyleEntryTitleMinimumWidth, SquareStyleEntryTitleMinimumWidth)              \
    X(owner, CGFloat, circleStyleEntryIconSize, CircleStyleEntryIconSize)                                \
    X(owner, CGFloat, circleStyleEntryTitleHeight, CircleStyleEntryTitleHeight)                          \
    X(owner, CGFloat, circleStyleEntryContentWidth, CircleStyleEntryContentWidth)                        \
    X(owner, ZUNStyleSheetImageNameMap, entryDefaultIcons, EntryDefaultIcons)                            \
    X(owner, CGFloat, itemLineSpacing, ItemLineSpacing)                                                  \
    X(owner, CGFloat, itemTitleHeight, ItemTitleHeight)                                                  \
    X(owner, CGFloat, inputTextViewMinimumHeight, InputTextViewMinimumHeight)                            \
    X(owner, CGFloat, emojiPanelHeight, EmojiPanelHeight)                                                \
    X(owner, CGFloat, entryHeaderImageViewSize, EntryHeaderImageViewSize)                                \
    X(owner, CGFloat, entryHeaderImageViewRightMargin, EntryHeaderImageViewRightMargin)                  \
    X(owner, CGFloat, entryNameContentInnerMargin, EntryNameContentInnerMargin)                          \
    X(owner, CGFloat, entryStateImageViewRightMargin, EntryStateImageViewRightMargin)                    \
    X(owner, CGFloat, friendRequestHeight, FriendRequestHeight)                                          \
    X(owner, CGSize, friendRequestButtonSize, FriendRequestButtonSize)                                   \
    X(owner, CGFloat, friendRequestTitleLeftMargin, FriendRequestTitleLeftMargin)                        \
    X(owner, CGFloat, emojiBottomBarHeight, EmojiBottomBarHeight)                                        \
    X(owner, CGFloat, emojiGroupSegmentWidth, EmojiGroupSegmentWidth)                                    \
    X(owner, CGSize, emojiSendButtonSize, EmojiSendButtonSize)                                           \
    X(owner, std::shared_ptr<UIColor>, emojiPageControlCurrentPageIndicatorColor,                        \
      EmojiPageControlCurrentPageIndicatorColor)                                                         \
    X(owner, std::shared_ptr<UIColor>, emojiPageControlIndicatorColor, EmojiPageControlIndicatorColor)   \
    X(owner, CGFloat, charEmojiSize, CharEmojiSize)                                                      \
    X(owner, std::int64_t, charEmojiRowCount, CharEmojiRowCount)                                         \
    X(owner, std::int64_t, charEmojiColumnCount, CharEmojiColumnCount)                                   \
    X(owner, CGFloat, inlineEmojiSize, InlineEmojiSize)                                                  \
    X(owner, std::int64_t, emoticonEmojiRowCount, EmoticonEmojiRowCount)                                 \
    X(owner, std::int64_t, emoticonEmojiColumnCount, EmoticonEmojiColumnCount)                           \
    X(owner, UIEdgeInsets, emoticonEmojiSectionInsets, EmoticonEmojiSectionInsets)                       \
    X(owner, CGSize, emoticonEmojiPreviewSize, EmoticonEmojiPreviewSize)                                 \
    X(owner, CGFloat, titleSegmentedControlSegmentWidth, TitleSegmentedControlSegmentWidth)              \
    X(owner, CGFloat, badgeViewXOffset, BadgeViewXOffset)

class ZUNChatStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNChatStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNChatStyleSheet();

    struct ChatValues {
        ZUN_CHAT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_CHAT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, chat_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNChatStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNChatStyleSheet, ZUNStyleSheet, ChatValues, chat_)

private:
    std::shared_ptr<ChatValues> chat_;
};

#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of comment lists and the comment input bar (also read by the chat composer, my messages, photo
// picking and the PRXE attribute view). It adds these values to the base sheet's and changes none of those; its shared
// sheet answers inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling
// rule and ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_COMMENT_LIST_STYLE_SHEET_VALUES(X, owner)                                                              \
    X(owner, CGFloat, commentHeaderLeftMargin, CommentHeaderLeftMargin)                                            \
    X(owner, CGFloat, commentHeaderImageViewTopMargin, CommentHeaderImageViewTopMargin)                            \
    X(owner, CGFloat, commentBottomMargin, CommentBottomMargin)                                                    \
    X(owner, CGFloat, commentTopMargin, CommentTopMargin)                                                          \
    X(owner, CGSize, commentImagesSize, CommentImagesSize)                                                         \
    X(owner, CGFloat, parentCommentLabelTopMargin, ParentCommentLabelTopMargin)                                    \
    X(owner, CGFloat, parentCommentLabelBottomMargin, ParentCommentLabelBottomMargin)                              \
    X(owner, CGFloat, parentCommentLabelLeftRightMargin, ParentCommentLabelLeftRightMargin)                        \
    X(owner, CGFloat, parentCommentTopMargin, ParentCommentTopMargin)                                              \
    X(owner, CGFloat, parentCommentCornerRadius, ParentCommentCornerRadius)                                        \
    X(owner, CGFloat, parentCommentIndicatorHeight, ParentCommentIndicatorHeight)                                  \
    X(owner, CGFloat, parentCommentIndicatorWidth, ParentCommentIndicatorWidth)                                    \
    X(owner, CGFloat, parentCommentIndicatorOffset, ParentCommentIndicatorOffset)                                  \
    X(owner, CGFloat, parentCommentHeaderViewTopMargin, ParentCommentHeaderViewTopMargin)                          \
    X(owner, std::shared_ptr<UIColor>, parentCommentBorderColor, ParentCommentBorderColor)                         \
    X(owner, std::shared_ptr<UIColor>, parentCommentFillColor, ParentCommentFillColor)                             \
    X(owner, std::shared_ptr<UIFont>, firstCellIndicatorIconFont, FirstCellIndicatorIconFont)                      \
    X(owner, CGFloat, firstCellIndicatorPadding, FirstCellIndicatorPadding)                                        \
    X(owner, CGFloat, commentTitleViewHeight, CommentTitleViewHeight)                                              \
    X(owner, std::shared_ptr<UIColor>, inputCommentTextFieldBackgroundColor, InputCommentTextFieldBackgroundColor) \
    X(owner, std::shared_ptr<UIColor>, inputCommentTextFieldBorderColor, InputCommentTextFieldBorderColor)         \
    X(owner, UIEdgeInsets, inputCommentTextFieldEdgeInsets, InputCommentTextFieldEdgeInsets)                       \
    X(owner, CGFloat, inputCommentTextFieldCornerRadius, InputCommentTextFieldCornerRadius)                        \
    X(owner, CGFloat, inputCommentTextFieldMinimumHeight, InputCommentTextFieldMinimumHeight)                      \
    X(owner, UIEdgeInsets, inputCommentToolbarButtonContentInsets, InputCommentToolbarButtonContentInsets)         \
    X(owner, CGFloat, inputCommentToolbarHeight, InputCommentToolbarHeight)                                        \
    X(owner, CGSize, inputCommentPickedImageSize, InputCommentPickedImageSize)                                     \
    X(owner, UIEdgeInsets, inputCommentPickedItemViewInsets, InputCommentPickedItemViewInsets)                     \
    X(owner, CGSize, gameForumPostCommentAcceptButtonSize, GameForumPostCommentAcceptButtonSize)                   \
    X(owner, CGFloat, inputCommentPickedImageRightMargin, InputCommentPickedImageRightMargin)                      \
    X(owner, CGFloat, inputCommentPickedImageViewBottomMargin, InputCommentPickedImageViewBottomMargin)            \
    X(owner, CGFloat, inputCommentTextFieldMaximumHeight, InputCommentTextFieldMaximumHeight)

class ZUNCommentListStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNCommentListStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNCommentListStyleSheet();

    struct CommentListValues {
        ZUN_COMMENT_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_COMMENT_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, commentList_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNCommentListStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNCommentListStyleSheet, ZUNStyleSheet, CommentListValues, commentList_)

private:
    std::shared_ptr<CommentListValues> commentList_;
};

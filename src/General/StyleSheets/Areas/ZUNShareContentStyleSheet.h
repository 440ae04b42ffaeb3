#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the share-to-friend dialog and its preview cards.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_SHARE_CONTENT_STYLE_SHEET_VALUES(X, owner)                                \
    X(owner, CGFloat, leftOrRightMarginOfContentView, LeftOrRightMarginOfContentView) \
    X(owner, CGFloat, yOfTitleSeperatorLine, YOfTitleSeperatorLine)                   \
    X(owner, CGFloat, heightOfButton, HeightOfButton)                                 \
    X(owner, CGFloat, heightOfContainerView, HeightOfContainerView)                   \
    X(owner, CGFloat, heightOfTextView, HeightOfTextView)                             \
    X(owner, CGFloat, topOrBottomMarginOfTitleLabel, TopOrBottomMarginOfTitleLabel)   \
    X(owner, CGFloat, marginBetweenIconAndTitle, MarginBetweenIconAndTitle)           \
    X(owner, CGFloat, preferWidthOfTitleLabel, PreferWidthOfTitleLabel)               \
    X(owner, CGFloat, leftMarginOfPlaceholderLabel, LeftMarginOfPlaceholderLabel)     \
    X(owner, CGFloat, topMarginOfPlaceholderLabel, TopMarginOfPlaceholderLabel)       \
    X(owner, CGFloat, widthOfPlaceholderLabel, WidthOfPlaceholderLabel)               \
    X(owner, std::shared_ptr<UIColor>, colorOfTextViewBorder, ColorOfTextViewBorder)  \
    X(owner, CGSize, sizeOfAvartaImageView, SizeOfAvartaImageView)

class ZUNShareContentStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNShareContentStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNShareContentStyleSheet();

    struct ShareContentValues {
        ZUN_SHARE_CONTENT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_SHARE_CONTENT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, shareContent_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNShareContentStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNShareContentStyleSheet, ZUNStyleSheet, ShareContentValues, shareContent_)

private:
    std::shared_ptr<ShareContentValues> shareContent_;
};

#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of two-sided debate articles: their comment area's title bar and side menu.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_PK_ARTICLE_STYLE_SHEET_VALUES(X, owner)                                         \
    X(owner, CGFloat, titleViewHeight, TitleViewHeight)                                     \
    X(owner, CGFloat, buttonWidth, ButtonWidth)                                             \
    X(owner, CGFloat, buttonInnerMargin, ButtonInnerMargin)                                 \
    X(owner, CGFloat, sideIndicatorImageViewInnerMargin, SideIndicatorImageViewInnerMargin) \
    X(owner, std::shared_ptr<UIColor>, buttonSelectedBackgroundColor, ButtonSelectedBackgroundColor)

class ZUNPKArticleStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPKArticleStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPKArticleStyleSheet();

    struct PKArticleValues {
        ZUN_PK_ARTICLE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PK_ARTICLE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, pkArticle_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPKArticleStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPKArticleStyleSheet, ZUNStyleSheet, PKArticleValues, pkArticle_)

private:
    std::shared_ptr<PKArticleValues> pkArticle_;
};

#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of discovery: section headers and footers, item, banner, game-banner, activity-entry and treasure
// cells, and the article views of the feed. It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_DISCOVERY_STYLE_SHEET_VALUES(X, owner)                                                               \
    X(owner, CGSize, sectionTitleViewBackgroundEdgeSize, SectionTitleViewBackgroundEdgeSize)                     \
    X(owner, CGSize, sectionTitleViewForegroundEdgeSize, SectionTitleViewForegroundEdgeSize)                     \
    X(owner, std::shared_ptr<UIColor>, sectionTitleViewBackgroundMaskColor, SectionTitleViewBackgroundMaskColor) \
    X(owner, CGFloat, sectionTitleViewTextPadding, SectionTitleViewTextPadding)                                  \
    X(owner, CGFloat, seeMoreViewInnerMargin, SeeMoreViewInnerMargin)                                            \
    X(owner, CGFloat, gameBannerImageViewMargin, GameBannerImageViewMargin)                                      \
    X(owner, CGFloat, seeMoreViewHeight, SeeMoreViewHeight)                                                      \
    X(owner, CGFloat, bannerImageViewWidthHeightRatio, BannerImageViewWidthHeightRatio)                          \
    X(owner, ZUNStyleSheetColorMap, sectionForegroundColors, SectionForegroundColors)                            \
    X(owner, CGFloat, itemHorizontalInnerMargin, ItemHorizontalInnerMargin)                                      \
    X(owner, CGFloat, itemVerticalInnerMargin, ItemVerticalInnerMargin)                                          \
    X(owner, CGSize, itemIconImageViewSize, ItemIconImageViewSize)                                               \
    X(owner, CGFloat, itemIconImageViewRightMargin, ItemIconImageViewRightMargin)                                \
    X(owner, std::shared_ptr<UIColor>, bannerImageViewMaskColor, BannerImageViewMaskColor)                       \
    X(owner, std::shared_ptr<UIColor>, gameBannerGradientMaskStartColor, GameBannerGradientMaskStartColor)       \
    X(owner, CGFloat, gameBannerGradientMaskHeight, GameBannerGradientMaskHeight)                                \
    X(owner, CGSize, articleImageViewSize, ArticleImageViewSize)                                                 \
    X(owner, CGFloat, gameBannerActivityGiftInnerMargin, GameBannerActivityGiftInnerMargin)                      \
    X(owner, CGSize, activityEntrySize, ActivityEntrySize)                                                       \
    X(owner, CGSize, treasureSize, TreasureSize)                                                                 \
    X(owner, CGFloat, bannerViewTitleInnerMargin, BannerViewTitleInnerMargin)                                    \
    X(owner, std::shared_ptr<UIColor>, viewCountViewShadowColor, ViewCountViewShadowColor)                       \
    X(owner, CGFloat, viewCountViewShadowOffset, ViewCountViewShadowOffset)

class ZUNDiscoveryStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNDiscoveryStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNDiscoveryStyleSheet();

    struct DiscoveryValues {
        ZUN_DISCOVERY_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_DISCOVERY_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, discovery_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNDiscoveryStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNDiscoveryStyleSheet, ZUNStyleSheet, DiscoveryValues, discovery_)

private:
    std::shared_ptr<DiscoveryValues> discovery_;
};

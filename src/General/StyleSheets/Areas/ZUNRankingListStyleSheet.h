#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of game rankings: the category grid, the ranking rows, their attribute runs and the ranking header.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_RANKING_LIST_STYLE_SHEET_VALUES(X, owner)                                                        \
    X(owner, CGFloat, headerImageViewSize, HeaderImageViewSize)                                              \
    X(owner, CGFloat, innerMargin, InnerMargin)                                                              \
    X(owner, CGFloat, attributeLabelTopBottomMargin, AttributeLabelTopBottomMargin)                          \
    X(owner, CGFloat, rankLabelWidth, RankLabelWidth)                                                        \
    X(owner, CGFloat, rankValueLabelWidth, RankValueLabelWidth)                                              \
    X(owner, CGFloat, iconInnerMargin, IconInnerMargin)                                                      \
    X(owner, CGFloat, selfRoleHeaderImageViewSize, SelfRoleHeaderImageViewSize)                              \
    X(owner, CGFloat, selfRoleInnerMargin, SelfRoleInnerMargin)                                              \
    X(owner, CGFloat, selfNoRoleInnerMargin, SelfNoRoleInnerMargin)                                          \
    X(owner, CGFloat, selfNoRoleHeaderHeight, SelfNoRoleHeaderHeight)                                        \
    X(owner, UIEdgeInsets, selfNoRoleButtonContentInsets, SelfNoRoleButtonContentInsets)                     \
    X(owner, CGFloat, selfNoRoleTopBottomMargin, SelfNoRoleTopBottomMargin)                                  \
    X(owner, CGFloat, selfRoleTopBottomMargin, SelfRoleTopBottomMargin)                                      \
    X(owner, UIEdgeInsets, rankingListCollectionViewSectionInsets, RankingListCollectionViewSectionInsets)   \
    X(owner, ZUNStyleSheetNumberMap, rankingListCellWidthHeightRatioMap, RankingListCellWidthHeightRatioMap) \
    X(owner, CGFloat, rankingListCellInnerSpacing, RankingListCellInnerSpacing)                              \
    X(owner, ZUNStyleSheetNumberMap, rankingListCellLineSpacingMap, RankingListCellLineSpacingMap)           \
    X(owner, std::shared_ptr<UIColor>, rankingListCellBackgroundColor, RankingListCellBackgroundColor)       \
    X(owner, std::shared_ptr<UIFont>, rankingListCellTextFont, RankingListCellTextFont)

class ZUNRankingListStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNRankingListStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNRankingListStyleSheet();

    struct RankingListValues {
        ZUN_RANKING_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_RANKING_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, rankingList_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNRankingListStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNRankingListStyleSheet, ZUNStyleSheet, RankingListValues, rankingList_)

private:
    std::shared_ptr<RankingListValues> rankingList_;
};

#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of game lists: the game page, the game picker and the liked-game icons of the user-info screens.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_GAME_LIST_STYLE_SHEET_VALUES(X, owner)                                                             \
    X(owner, std::shared_ptr<UIColor>, gameDetailBackgroundColor, GameDetailBackgroundColor)                   \
    X(owner, CGFloat, topViewHeight, TopViewHeight)                                                            \
    X(owner, CGFloat, activityViewHeight, ActivityViewHeight)                                                  \
    X(owner, CGFloat, singleActivityViewHeight, SingleActivityViewHeight)                                      \
    X(owner, CGFloat, essenceMinHeight, EssenceMinHeight)                                                      \
    X(owner, CGFloat, essenceTopMargin, EssenceTopMargin)                                                      \
    X(owner, CGFloat, headerImageViewSize, HeaderImageViewSize)                                                \
    X(owner, CGFloat, headerImageTopMargin, HeaderImageTopMargin)                                              \
    X(owner, CGFloat, nameLabelTopMargin, NameLabelTopMargin)                                                  \
    X(owner, CGFloat, firstLineTopMargin, FirstLineTopMargin)                                                  \
    X(owner, CGFloat, secondLineTopMargin, SecondLineTopMargin)                                                \
    X(owner, CGFloat, swipeViewTopBottomMargin, SwipeViewTopBottomMargin)                                      \
    X(owner, CGFloat, swipeViewInnerMargin, SwipeViewInnerMargin)                                              \
    X(owner, CGFloat, likeButtonWH, LikeButtonWH)                                                              \
    X(owner, CGFloat, horizontalItemHeight, HorizontalItemHeight)                                              \
    X(owner, CGFloat, horizontalItemWidth, HorizontalItemWidth)                                                \
    X(owner, CGFloat, verticalItemHeight, VerticalItemHeight)                                                  \
    X(owner, CGFloat, verticalItemWidth, VerticalItemWidth)                                                    \
    X(owner, CGFloat, type1ItemLeftMargin, Type1ItemLeftMargin)                                                \
    X(owner, CGFloat, type2ItemSpace, Type2ItemSpace)                                                          \
    X(owner, CGFloat, type2ItemLeftMargin, Type2ItemLeftMargin)                                                \
    X(owner, CGFloat, type3ItemSpace, Type3ItemSpace)                                                          \
    X(owner, CGFloat, type3ItemLeftMargin, Type3ItemLeftMargin)                                                \
    X(owner, CGFloat, descLineSpace, DescLineSpace)                                                            \
    X(owner, CGFloat, detailLabelLeftRightMargin, DetailLabelLeftRightMargin)                                  \
    X(owner, CGFloat, detailLabelTopMargin, DetailLabelTopMargin)                                              \
    X(owner, CGFloat, bottomViewHeight, BottomViewHeight)                                                      \
    X(owner, std::shared_ptr<UIColor>, bottomButtonBackgroundColor, BottomButtonBackgroundColor)               \
    X(owner, std::shared_ptr<UIColor>, bottomButtonTitleColor, BottomButtonTitleColor)                         \
    X(owner, std::shared_ptr<UIColor>, bottomButtonBorderColor, BottomButtonBorderColor)                       \
    X(owner, CGFloat, bottomButtonInnerMargin, BottomButtonInnerMargin)                                        \
    X(owner, CGSize, bottomButtonSize, BottomButtonSize)                                                       \
    X(owner, std::shared_ptr<UIColor>, topViewSeparatorColor, TopViewSeparatorColor)                           \
    X(owner, CGFloat, seperatorTopBottomMargin, SeperatorTopBottomMargin)                                      \
    X(owner, CGFloat, seperatorRightMargin, SeperatorRightMargin)                                              \
    X(owner, CGFloat, labelSpace, LabelSpace)                                                                  \
    X(owner, CGFloat, pageControlBottomMargin, PageControlBottomMargin)                                        \
    X(owner, CGFloat, pageControlWidth, PageControlWidth)                                                      \
    X(owner, CGFloat, pageControlHeight, PageControlHeight)                                                    \
    X(owner, std::shared_ptr<UIColor>, introLabelColor, IntroLabelColor)                                       \
    X(owner, std::shared_ptr<UIColor>, selectionBottomViewBackgroundColor, SelectionBottomViewBackgroundColor) \
    X(owner, CGFloat, selectionBottomViewHeight, SelectionBottomViewHeight)                                    \
    X(owner, std::shared_ptr<UIColor>, selectionDoneButtonBorderColor, SelectionDoneButtonBorderColor)         \
    X(owner, CGFloat, selectionDoneButtonLeftMargin, SelectionDoneButtonLeftMargin)                            \
    X(owner, CGSize, selectionDoneButtonSize, SelectionDoneButtonSize)                                         \
    X(owner, CGFloat, selectionSelectedCellInnerMargin, SelectionSelectedCellInnerMargin)                      \
    X(owner, CGFloat, selectionSelectedGradientLength, SelectionSelectedGradientLength)                        \
    X(owner, UIEdgeInsets, selectionSelectedSectionInsets, SelectionSelectedSectionInsets)                     \
    X(owner, CGSize, selectionSelectedCellSize, SelectionSelectedCellSize)                                     \
    X(owner, CGFloat, selectionIconSize, SelectionIconSize)                                                    \
    X(owner, CGFloat, selectionIconLeftMargin, SelectionIconLeftMargin)                                        \
    X(owner, CGFloat, selectionIconRightMargin, SelectionIconRightMargin)                                      \
    X(owner, CGFloat, selectionCheckedIconSize, SelectionCheckedIconSize)                                      \
    X(owner, CGFloat, selectionCellHeight, SelectionCellHeight)                                                \
    X(owner, CGSize, selectionSelectedButtonSize, SelectionSelectedButtonSize)                                 \
    X(owner, CGSize, selectionSelectedButtonImageSize, SelectionSelectedButtonImageSize)                       \
    X(owner, CGFloat, selectionIconCornerRadius, SelectionIconCornerRadius)                                    \
    X(owner, CGFloat, likedGameIconSize, LikedGameIconSize)

class ZUNGameListStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNGameListStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNGameListStyleSheet();

    struct GameListValues {
        ZUN_GAME_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_GAME_LIST_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, gameList_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNGameListStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNGameListStyleSheet, ZUNStyleSheet, GameListValues, gameList_)

private:
    std::shared_ptr<GameListValues> gameList_;
};

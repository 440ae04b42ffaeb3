#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of forums: the forum list and page, post cells and tags, the post detail page, the composer with its
// picked images and flower-reward picker (the forum-list values are fixed points: n design units at 320 points). It
// adds these values to the base sheet's and changes none of those; its shared sheet answers inherited values with the
// objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h for how
// area sheets share their values.
#define ZUN_GAME_FORUM_STYLE_SHEET_VALUES(X, owner)                                                                    \
    X(owner, CGFloat, postTitleTextViewHeight, PostTitleTextViewHeight)                                                \
    X(owner, CGFloat, postContentTextViewMinimumHeight, PostContentTextViewMinimumHeight)                              \
    X(owner, CGFloat, postPickedImageSize, PostPickedImageSize)                                                        \
    X(owner, CGFloat, postPickedImageRightMargin, PostPickedImageRightMargin)                                          \
    X(owner, CGFloat, postFlowerRewardControlHeight, PostFlowerRewardControlHeight)                                    \
    X(owner, CGFloat, postToolBarHeight, PostToolBarHeight)                                                            \
    X(owner, CGFloat, postToolBarButtonWidth, PostToolBarButtonWidth)                                                  \
    X(owner, CGSize, postRewardFlowerButtonSize, PostRewardFlowerButtonSize)                                           \
    X(owner, std::string, flowerCountMutiplicationFormatString, FlowerCountMutiplicationFormatString)                  \
    X(owner, CGSize, postCellImageSize, PostCellImageSize)                                                             \
    X(owner, CGFloat, postImageCountLabelCornerRadius, PostImageCountLabelCornerRadius)                                \
    X(owner, CGSize, postImageCountLabelMinimumSize, PostImageCountLabelMinimumSize)                                   \
    X(owner, std::shared_ptr<UIColor>, postImageCountLabelBackgroundColor, PostImageCountLabelBackgroundColor)         \
    X(owner, std::shared_ptr<UIColor>, postLoadingIndicatorViewBackgroundClor, PostLoadingIndicatorViewBackgroundClor) \
    X(owner, std::vector<std::string>, topPostCellTagTitles, TopPostCellTagTitles)                                     \
    X(owner, std::vector<std::shared_ptr<UIColor>>, topPostCellTagBackgroundColors, TopPostCellTagBackgroundColors)    \
    X(owner, CGFloat, topPostCellTagSize, TopPostCellTagSize)                                                          \
    X(owner, CGFloat, topPostCellTagCornerRadius, TopPostCellTagCornerRadius)                                          \
    X(owner, CGFloat, topPostCellTitleTopMargin, TopPostCellTitleTopMargin)                                            \
    X(owner, std::shared_ptr<UIColor>, postCapacityLevelUserHeaderBorderColor, PostCapacityLevelUserHeaderBorderColor) \
    X(owner, CGFloat, gameForumBannerHeight, GameForumBannerHeight)                                                    \
    X(owner, CGFloat, gameForumTabControlHeight, GameForumTabControlHeight)                                            \
    X(owner, CGSize, gameForumTabButtonSize, GameForumTabButtonSize)                                                   \
    X(owner, CGFloat, postButtonSize, PostButtonSize)                                                                  \
    X(owner, CGFloat, postDetailUserHeaderControlHeight, PostDetailUserHeaderControlHeight)                            \
    X(owner, CGSize, postDetailClipTagSize, PostDetailClipTagSize)                                                     \
    X(owner, CGFloat, postDetailMaximumWHRatio, PostDetailMaximumWHRatio)                                              \
    X(owner, CGFloat, postDetailMinimumWHRatio, PostDetailMinimumWHRatio)                                              \
    X(owner, CGFloat, postFlowerRewardAcceptedCommentTipHeight, PostFlowerRewardAcceptedCommentTipHeight)              \
    X(owner, std::int64_t, countOfMaxGameForumList, CountOfMaxGameForumList)                                           \
    X(owner, CGFloat, gameForumListBaseHeight, GameForumListBaseHeight)                                                \
    X(owner, CGSize, gameForumListIconSize, GameForumListIconSize)                                                     \
    X(owner, CGFloat, imageToCellTop, ImageToCellTop)                                                                  \
    X(owner, CGFloat, imageToCellLeading, ImageToCellLeading)                                                          \
    X(owner, CGFloat, threadBetweenLabels, ThreadBetweenLabels)                                                        \
    X(owner, CGFloat, cellTitleLabelToCommentLabel, CellTitleLabelToCommentLabel)                                      \
    X(owner, CGFloat, gapBetweenThreadsAndCommentLabel, GapBetweenThreadsAndCommentLabel)                              \
    X(owner, CGFloat, gameForumListCellTitleFontPoint, GameForumListCellTitleFontPoint)                                \
    X(owner, CGFloat, gameForumListCellThreadFontPoint, GameForumListCellThreadFontPoint)                              \
    X(owner, CGFloat, gameForumListCellCommentFontPoint, GameForumListCellCommentFontPoint)

class ZUNGameForumStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNGameForumStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNGameForumStyleSheet();

    struct GameForumValues {
        ZUN_GAME_FORUM_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_GAME_FORUM_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, gameForum_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNGameForumStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNGameForumStyleSheet, ZUNStyleSheet, GameForumValues, gameForum_)

private:
    std::shared_ptr<GameForumValues> gameForum_;
};

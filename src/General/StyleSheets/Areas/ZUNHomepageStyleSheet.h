#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of homepages and the my-space header: the homepage screen and bottom bar, the photos tab's header
// limits, the privacy table, the two-line tab control, the my-space header and tables, albums, the voice bubble and the
// empty my-games view. It adds these values to the base sheet's and changes none of those; its shared sheet answers
// inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and
// ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_HOMEPAGE_STYLE_SHEET_VALUES(X, owner)                                                            \
    X(owner, CGFloat, heightOfBottomView, HeightOfBottomView)                                                \
    X(owner, CGFloat, heightOfBottomButton, HeightOfBottomButton)                                            \
    X(owner, CGFloat, bottomButtonInnerMargin, BottomButtonInnerMargin)                                      \
    X(owner, std::shared_ptr<UIColor>, colorOfLightBackground, ColorOfLightBackground)                       \
    X(owner, CGFloat, heightOfSmallestTouchArea, HeightOfSmallestTouchArea)                                  \
    X(owner, CGSize, iconSize, IconSize)                                                                     \
    X(owner, CGFloat, heightOfHeaderView, HeightOfHeaderView)                                                \
    X(owner, CGFloat, maximumHeightOfOtherHeaderView, MaximumHeightOfOtherHeaderView)                        \
    X(owner, CGFloat, minimumHeightOfOtherHeaderView, MinimumHeightOfOtherHeaderView)                        \
    X(owner, CGSize, maxSizeOfImage, MaxSizeOfImage)                                                         \
    X(owner, std::shared_ptr<UIColor>, uploadFailueMaskColor, UploadFailueMaskColor)                         \
    X(owner, CGSize, sizeOfAvatarButton, SizeOfAvatarButton)                                                 \
    X(owner, CGFloat, yOffsetOfDisplay, YOffsetOfDisplay)                                                    \
    X(owner, CGFloat, backgroundImageRate, BackgroundImageRate)                                              \
    X(owner, CGFloat, mySpaceHeaderTransitionDuration, MySpaceHeaderTransitionDuration)                      \
    X(owner, CGFloat, heightForHeaderInSectionOfMySpace, HeightForHeaderInSectionOfMySpace)                  \
    X(owner, CGFloat, heightForRowOfMySpace, HeightForRowOfMySpace)                                          \
    X(owner, CGFloat, avatarOutsideRoundViewWidth, AvatarOutsideRoundViewWidth)                              \
    X(owner, CGFloat, avatarOutsideRoundViewBorderWidth, AvatarOutsideRoundViewBorderWidth)                  \
    X(owner, std::shared_ptr<UIColor>, avatarOutsideRoundViewBorderColor, AvatarOutsideRoundViewBorderColor) \
    X(owner, CGSize, sizeOfDecorateAvatarImageView, SizeOfDecorateAvatarImageView)                           \
    X(owner, CGSize, sizeOfVoiceBubbleView, SizeOfVoiceBubbleView)                                           \
    X(owner, CGFloat, alphaFull, AlphaFull)                                                                  \
    X(owner, CGFloat, flowerCountLabelAlpha, FlowerCountLabelAlpha)                                          \
    X(owner, CGFloat, iconAlpha, IconAlpha)                                                                  \
    X(owner, CGFloat, flowerControlTopMargin, FlowerControlTopMargin)                                        \
    X(owner, CGFloat, nicknameLabelTopMargin, NicknameLabelTopMargin)                                        \
    X(owner, CGFloat, unloginHeightOfHeader, UnloginHeightOfHeader)                                          \
    X(owner, CGFloat, fullHeightOfHeader, FullHeightOfHeader)                                                \
    X(owner, CGFloat, heightOfHeaderWhenIncompleteInformationViewHidden,                                     \
      HeightOfHeaderWhenIncompleteInformationViewHidden)                                                     \
    X(owner, CGFloat, avatarImageViewTrailing, AvatarImageViewTrailing)                                      \
    X(owner, CGSize, avatarImageViewSize, AvatarImageViewSize)                                               \
    X(owner, CGFloat, addIconButtonLeading, AddIconButtonLeading)                                            \
    X(owner, CGFloat, progressLayerLineWidth, ProgressLayerLineWidth)                                        \
    X(owner, CGFloat, voiceBubbleIconImageViewTrailing, VoiceBubbleIconImageViewTrailing)                    \
    X(owner, CGFloat, voiceBubbleIconImageViewLeading, VoiceBubbleIconImageViewLeading)                      \
    X(owner, CGFloat, voicebubbleTipsLabelLeading, VoicebubbleTipsLabelLeading)                              \
    X(owner, CGFloat, countTextLayerFont, CountTextLayerFont)                                                \
    X(owner, CGFloat, descTextLayerFont, DescTextLayerFont)                                                  \
    X(owner, CGFloat, countTextLayerHeight, CountTextLayerHeight)                                            \
    X(owner, CGFloat, descTextLayerHeight, DescTextLayerHeight)                                              \
    X(owner, CGFloat, xOffsetStrokeLayer, XOffsetStrokeLayer)                                                \
    X(owner, CGFloat, yOfStrokeLayer, YOfStrokeLayer)                                                        \
    X(owner, CGFloat, widthOfStrokeLayer, WidthOfStrokeLayer)                                                \
    X(owner, CGFloat, p2pFontOfTitle, P2pFontOfTitle)                                                        \
    X(owner, CGFloat, p2pFontOfDetail, P2pFontOfDetail)                                                      \
    X(owner, std::shared_ptr<UIColor>, starColor, StarColor)                                                 \
    X(owner, CGFloat, heightOfAlbumRow, HeightOfAlbumRow)                                                    \
    X(owner, std::shared_ptr<UIColor>, emptyGameViewButtonDisableColor, EmptyGameViewButtonDisableColor)     \
    X(owner, CGFloat, emptyGameViewHeaderViewHeight, EmptyGameViewHeaderViewHeight)                          \
    X(owner, CGFloat, emptyGameViewHeaderViewTopSpace, EmptyGameViewHeaderViewTopSpace)                      \
    X(owner, CGFloat, addImageButtonX, AddImageButtonX)                                                      \
    X(owner, CGFloat, addImageButtonY, AddImageButtonY)                                                      \
    X(owner, CGFloat, infoCompletionRowHeight, InfoCompletionRowHeight)

class ZUNHomepageStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNHomepageStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNHomepageStyleSheet();

    struct HomepageValues {
        ZUN_HOMEPAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_HOMEPAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, homepage_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNHomepageStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNHomepageStyleSheet, ZUNStyleSheet, HomepageValues, homepage_)

private:
    std::shared_ptr<HomepageValues> homepage_;
};

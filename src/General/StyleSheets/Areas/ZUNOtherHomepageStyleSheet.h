#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of other users' homepages: the header, the posts tab and its post cells.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_OTHER_HOMEPAGE_STYLE_SHEET_VALUES(X, owner)                                               \
    X(owner, CGFloat, heightOfSeperatorLine, HeightOfSeperatorLine)                                   \
    X(owner, CGFloat, heightOfTypeKeyLabelToTop, HeightOfTypeKeyLabelToTop)                           \
    X(owner, CGFloat, heightOfTypeKeylabel, HeightOfTypeKeylabel)                                     \
    X(owner, CGFloat, widthOfTimeline, WidthOfTimeline)                                               \
    X(owner, CGFloat, heightOfTypeContentLabelToTop, HeightOfTypeContentLabelToTop)                   \
    X(owner, CGSize, sizeOfCommentImage, SizeOfCommentImage)                                          \
    X(owner, CGFloat, heightOfReferenceBackgroundButtonToTop, HeightOfReferenceBackgroundButtonToTop) \
    X(owner, CGSize, sizeOfReferenceIcon, SizeOfReferenceIcon)                                        \
    X(owner, CGFloat, heightOfGameLabel, HeightOfGameLabel)                                           \
    X(owner, CGFloat, heightOfGameLabelToTop, HeightOfGameLabelToTop)                                 \
    X(owner, CGFloat, heightOfGameLabelToBottom, HeightOfGameLabelToBottom)                           \
    X(owner, CGFloat, heightOfReferenceIconCountHeight, HeightOfReferenceIconCountHeight)             \
    X(owner, CGFloat, heightOfBackgroundImageView, HeightOfBackgroundImageView)                       \
    X(owner, std::shared_ptr<UIColor>, maskBackgroundViewColor, MaskBackgroundViewColor)              \
    X(owner, CGSize, decorateAvatarImageViewSize, DecorateAvatarImageViewSize)                        \
    X(owner, CGFloat, typeLabelLayerCornerRadius, TypeLabelLayerCornerRadius)                         \
    X(owner, CGFloat, typeLabelTop, TypeLabelTop)                                                     \
    X(owner, CGFloat, authenticationViewLeading, AuthenticationViewLeading)                           \
    X(owner, CGSize, flowerImageViewSize, FlowerImageViewSize)                                        \
    X(owner, CGFloat, flowerCountViewHeight, FlowerCountViewHeight)                                   \
    X(owner, CGFloat, twolineControlHeight, TwolineControlHeight)                                     \
    X(owner, CGFloat, twolineControlBottom, TwolineControlBottom)                                     \
    X(owner, CGFloat, intersectionGameViewTop, IntersectionGameViewTop)                               \
    X(owner, CGSize, intersectionGameViewSize, IntersectionGameViewSize)                              \
    X(owner, CGFloat, itPlayGameViewTopLong, ItPlayGameViewTopLong)                                   \
    X(owner, CGFloat, itPlayGameViewTopShort, ItPlayGameViewTopShort)                                 \
    X(owner, std::shared_ptr<UIColor>, seperatorLineViewColor, SeperatorLineViewColor)                \
    X(owner, CGFloat, seperatorLineViewHeight, SeperatorLineViewHeight)                               \
    X(owner, CGFloat, seperatorLineViewBottom, SeperatorLineViewBottom)                               \
    X(owner, CGFloat, avatarBaseViewTop, AvatarBaseViewTop)                                           \
    X(owner, CGFloat, nicknameLabelTop, NicknameLabelTop)                                             \
    X(owner, CGFloat, nicknameLabelTopMore, NicknameLabelTopMore)                                     \
    X(owner, CGFloat, intersectionGameViewTranslationY, IntersectionGameViewTranslationY)             \
    X(owner, CGFloat, avatarBaseViewTranslateY, AvatarBaseViewTranslateY)                             \
    X(owner, std::shared_ptr<UIColor>, blurImageTintColor, BlurImageTintColor)                        \
    X(owner, CGFloat, typeLabelWidthExtern, TypeLabelWidthExtern)                                     \
    X(owner, CGFloat, typeLabelHeight, TypeLabelHeight)

class ZUNOtherHomepageStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNOtherHomepageStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNOtherHomepageStyleSheet();

    struct OtherHomepageValues {
        ZUN_OTHER_HOMEPAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_OTHER_HOMEPAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, otherHomepage_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNOtherHomepageStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNOtherHomepageStyleSheet, ZUNStyleSheet, OtherHomepageValues, otherHomepage_)

private:
    std::shared_ptr<OtherHomepageValues> otherHomepage_;
};

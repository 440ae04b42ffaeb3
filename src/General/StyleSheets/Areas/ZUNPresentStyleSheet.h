#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of flowers: the ranking list and its cells, the received and rewarded lists, the flower account page,
// the own-user bar and the discovery flower cell. It adds these values to the base sheet's and changes none of those;
// its shared sheet answers inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for
// the scaling rule and ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_PRESENT_STYLE_SHEET_VALUES(X, owner)                                                                      \
    X(owner, CGFloat, flowerRankingListCellHeight, FlowerRankingListCellHeight)                                       \
    X(owner, CGFloat, flowerRankingListRankLabelWidth, FlowerRankingListRankLabelWidth)                               \
    X(owner, CGFloat, flowerRankingListAvatarSize, FlowerRankingListAvatarSize)                                       \
    X(owner, CGFloat, flowerRankingListAvatarRightMargin, FlowerRankingListAvatarRightMargin)                         \
    X(owner, CGFloat, flowerRankingListManifestoButtonMargin, FlowerRankingListManifestoButtonMargin)                 \
    X(owner, CGFloat, flowerRankingListNicknameButtonMargin, FlowerRankingListNicknameButtonMargin)                   \
    X(owner, CGFloat, flowerRankingListGameIconSize, FlowerRankingListGameIconSize)                                   \
    X(owner, CGFloat, flowerRankingListGameIconMargin, FlowerRankingListGameIconMargin)                               \
    X(owner, CGSize, flowerRankingListSendButtonSize, FlowerRankingListSendButtonSize)                                \
    X(owner, CGFloat, flowerRankingListFlowerCountLabelBottomMargin, FlowerRankingListFlowerCountLabelBottomMargin)   \
    X(owner, CGFloat, flowerRankingListFlowerIconBottomMargin, FlowerRankingListFlowerIconBottomMargin)               \
    X(owner, CGFloat, flowerRankingListAvatarCrownWidthHeightRatio, FlowerRankingListAvatarCrownWidthHeightRatio)     \
    X(owner, CGSize, flowerRankingListFlowerIconSize, FlowerRankingListFlowerIconSize)                                \
    X(owner, std::shared_ptr<UIColor>, flowerRankingListPhotoCountLabelBackgroundColor,                               \
      FlowerRankingListPhotoCountLabelBackgroundColor)                                                                \
    X(owner, CGSize, flowerRankingListPhotoCountLabelSize, FlowerRankingListPhotoCountLabelSize)                      \
    X(owner, CGFloat, flowerRankingListPhotoCountLabelCornerRadius, FlowerRankingListPhotoCountLabelCornerRadius)     \
    X(owner, CGFloat, flowerReceivedListCellHeight, FlowerReceivedListCellHeight)                                     \
    X(owner, CGSize, flowerReceivedListChatButtonSize, FlowerReceivedListChatButtonSize)                              \
    X(owner, CGFloat, flowerReceivedListAvatarSize, FlowerReceivedListAvatarSize)                                     \
    X(owner, CGFloat, flowerReceivedListCountHeight, FlowerReceivedListCountHeight)                                   \
    X(owner, CGFloat, flowerReceivedListTabHeight, FlowerReceivedListTabHeight)                                       \
    X(owner, CGFloat, flowerReceivedListFlowerIconWidth, FlowerReceivedListFlowerIconWidth)                           \
    X(owner, std::shared_ptr<UIColor>, flowerReceivedListCountColor, FlowerReceivedListCountColor)                    \
    X(owner, CGFloat, flowerRewardedListFlowerLeftMargin, FlowerRewardedListFlowerLeftMargin)                         \
    X(owner, CGFloat, flowerRewardedListRowHeight, FlowerRewardedListRowHeight)                                       \
    X(owner, CGSize, flowerRewardedListFlowerIconSize, FlowerRewardedListFlowerIconSize)                              \
    X(owner, CGFloat, flowerAccountTitleSegmentedControlSegmentWidth, FlowerAccountTitleSegmentedControlSegmentWidth) \
    X(owner, CGFloat, discoveryFlowerAvatarSize, DiscoveryFlowerAvatarSize)                                           \
    X(owner, CGSize, flowerRankingUserInfoViewButtonSize, FlowerRankingUserInfoViewButtonSize)                        \
    X(owner, CGFloat, flowerRankingUserInfoViewHeight, FlowerRankingUserInfoViewHeight)

class ZUNPresentStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPresentStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPresentStyleSheet();

    struct PresentValues {
        ZUN_PRESENT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PRESENT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, present_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPresentStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPresentStyleSheet, ZUNStyleSheet, PresentValues, present_)

private:
    std::shared_ptr<PresentValues> present_;
};

/*
 * Computes the friend values and stores them in friend_ from either constructor. One test of the
 * screen picks between two layouts for many of them: fixed points on short screens, and otherwise
 * mostly design lengths passed through the metrics. Fonts, the search bar colour and one margin
 * come from the base sheet, which is complete by the time the builder runs, while friend_ is not
 * yet set. Several values are derived from others in the same record, so the order of the
 * assignments matters.
 */
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNFriendStyleSheet::FriendValues> friendStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNFriendStyleSheet::FriendValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    const bool small = m.isShortScreen();
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    const auto white = UIColor::whiteColor();
    const auto black = UIColor::blackColor();
    v.friendListAvatarSize = s(80);
    v.friendListAvatarRightMargin = s(16);
    v.friendListAvatarTopBottomMargin = s(16);
    v.friendListSearchEmptyViewHeight = s(104);
    v.friendListSearchBarBackgroundColor = base.colorOfBackground();
    v.friendRequestRightViewSize = CGSizeMake(s(124), s(56));
    v.findFriendCardSize = small ? CGSizeMake(288, 300) : CGSizeMake(s(656), s(858));
    v.findFriendButtonSize = CGSizeMake(s(138), s(138));
    v.findFriendButtonBottomMargin = s(42);
    v.findFriendRedHeartSmallSize = CGSizeMake(28, 25);
    v.findFriendChatButtonSmallSize = CGSizeMake(26, 19);
    v.findFriendRedHeartOffsetY = s(8);
    v.findFriendChatOffsetY = s(12);
    // The factor that grows the 28 point wide small heart to a width of s(310). The 28 repeats
    // findFriendRedHeartSmallSize.width, so change both together. If s(310) is 155, the factor is
    // about 5.54.
    v.findFriendRedHeartScale = s(310) / 28;
    v.findFriendRedHeartAlpha = 0.6;
    // Takes the middle of what remains between 64 at the top and the button, its offset and 67 at
    // the bottom, then subtracts half of m.H. m.H cancels out, leaving -(offset + button height +
    // 3) / 2: with 4 and 69 that is -38. Both of those fields must be assigned above.
    v.centerOffset = CGPointMake(
        0, ((m.H - v.findFriendRedHeartOffsetY - v.findFriendButtonSize.height - 67 - 64) * 0.5 + 64) - m.H * 0.5);
    // Larger than avatarSize below, which leaves a rim when the two are centred: (56 - 50) / 2 = 3
    // points on short screens.
    v.avatarBackgroundSize = small ? CGSizeMake(56, 56) : CGSizeMake(s(218.4), s(218.4));
    v.avatarBackgroundBordColor = hex(0xE5E5E5);
    v.avatarBackgroundBordWidth = 1;
    v.avatarBackgroundViewToTop = small ? 8 : u(23);
    v.avatarBackgroundViewToTopBig = small ? 8 : u(143);
    v.avatarSize = small ? CGSizeMake(50, 50) : CGSizeMake(s(200), s(200));
    v.nickNameFont = small ? base.fontOfH4() : base.fontOfH3();
    v.nickNameViewToAvatarBackgroundView = small ? 3 : s(7);
    v.cardTextAlignment = 1;
    v.tagFont = small ? base.fontOfH6() : base.fontOfH4();
    v.tagToNickNameLabel = small ? 6 : s(0.1);
    v.genderToNickNameLabel = small ? 7 : u(14);
    v.manifestoNumber = 1;
    v.manifestoToTagLabel = small ? 6 : s(9);
    v.blackColor = black;
    v.allInfoButtonSize = small ? CGSizeMake(80, 22) : CGSizeMake(s(204), s(56));
    v.allInfobuttonToBottom = small ? 10 : s(34);
    v.allInfoFont = small ? base.fontOfH6() : base.fontOfH4();
    v.allInfoBordWidth = s(2);
    v.defaultRect = CGRectMake(0, 0, 220, 100);
    v.heightOfIntersectionView = small ? 40 : s(110);
    v.intersectionViewToTop = small ? 12 : s(30);
    v.intersectionRightMargin = small ? 36 : base.lengthOfGlobalLeftRightMargin();
    v.intersectionFontSize = small ? 10 : s(28);
    v.gameIconSize = small ? CGSizeMake(36, 36) : CGSizeMake(s(80), s(80));
    v.cornerOfGameIcon = v.gameIconSize.width / 6;
    v.gapsBetweenGames = s(35);
    v.gameIconToIntersectionView = small ? 12 : s(30);
    v.gameLabelToGameIcon = small ? 10 : s(27);
    v.gapsBeteenGameLabel = small ? 6 : s(16);
    v.labelIconSize = CGSizeMake(s(30), s(30));
    v.labelIconToLabel = s(5);
    v.labelIconToIntersectionView = small ? 25 : s(59);
    v.betweenLabelIcon = s(22);
    v.articleViewToIntersectionView = s(0);
    // From here to avatarInsideSize the squares shrink step by step, 130, 98, 68 and 38 on short
    // screens, so each fits inside the one before; keep that order when changing one.
    v.outsideViewSize = small ? CGSizeMake(130, 130) : CGSizeMake(s(246), s(246));
    v.midlesideViewSize = small ? CGSizeMake(98, 98) : CGSizeMake(s(187), s(187));
    v.insideViewSize = small ? CGSizeMake(68, 68) : CGSizeMake(s(128), s(128));
    v.avatarInsideSize = small ? CGSizeMake(38, 38) : CGSizeMake(s(73), s(73));
    v.coordinateSize = CGSizeMake(u(38), u(54));
    // Negative on short screens, so code that uses it cannot take it for a plain positive gap.
    v.descToOutsideView = small ? -36 : s(25);
    v.itPlaysTipsToTopView = s(28);
    v.seperatorLineViewMarginToSuperView = small ? 25 : s(92);
    v.seperatorLineViewMarginToLabel = s(17);
    v.gameIconsViewToLabel = s(29);
    v.gameIconItemSize = small ? CGSizeMake(78, 75) : CGSizeMake(s(118), s(114));
    v.friendMatchedRedHeartSize = CGSizeMake(s(388), s(350));
    v.friendMatchedAvatarSize = s(168);
    v.friendMatchedAvatarBorderWidth = s(6);
    v.friendMatchedAvatarBorderColor = white;
    v.friendMatchedAvatarOffset = CGPointMake(s(84), s(128));
    v.friendMatchedTopMargin1 = s(48);
    v.friendMatchedTopMargin2 = s(16);
    // Sums heights and margins assigned above. If s() halves its input, this is 175 + 24 + 8 + 16
    // + 25 = 248.
    v.friendMatchedContentHeight =
        v.friendMatchedRedHeartSize.height + v.friendMatchedTopMargin1 + v.friendMatchedTopMargin2 + s(32) + s(50);
    v.friendMatchedButtonBottomMargin = s(38);
    v.friendPopupPageButtonSize = CGSizeMake(s(656), s(96));
    v.findFriendEntryTitleTopMargin = s(24);
    v.findFriendEntryTitleDarkTopMargin = s(48);
    v.findFriendEntryBackgroundImageSize = CGSizeMake(s(550), s(343));
    v.findFriendEntryContentSize = CGSizeMake(s(550), s(30) + s(366));
    // Takes the content height from the line above, so a change there carries over: with s()
    // halving, 15 + 183 + 44 + 48 = 290.
    v.findFriendEntryIntrinsicHeight = v.findFriendEntryContentSize.height + s(88) + s(96);
    v.friendCompleteInformationTitleBottomMargin = s(56);
    v.recommandCellImageViewSize = small ? CGSizeMake(58, 58) : CGSizeMake(s(89), s(89));
    v.gameTitleFont = small ? base.fontOfH4() : base.fontOfH8();
    return values;
}

}  // namespace

ZUNFriendStyleSheet::ZUNFriendStyleSheet() : friend_(friendStyleSheetMakeValues(*this)) {}

ZUNFriendStyleSheet::ZUNFriendStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), friend_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, friendStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNFriendStyleSheet, SharedValues{})

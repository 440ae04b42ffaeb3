/*
 * Computes the my-space values in one pass at construction, mixing scaled sizes, fixed points and
 * fonts, colours and spacing read from the base sheet. Some entries are derived from entries set
 * earlier in the same record, so the order of assignments matters.
 */
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNMySpaceStyleSheet::MySpaceValues> mySpaceStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNMySpaceStyleSheet::MySpaceValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    // Short screens get smaller top margins for the empty voice page; the other values do not
    // depend on this flag.
    const bool small = m.isShortScreen();
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    v.recordButtonSize = s(144);
    v.recordCircleWaveSize = s(480);
    v.recordCircleWaveColor = base.colorOfBlueTint();
    v.recordCircleReleasingColor = base.colorOfRedTint();
    // Half the size difference is the distance the edge travels on each side, and the second 0.5
    // halves that again. With sizes 480 and 144 the result is 84. Both sizes must be set before
    // this line.
    v.recordCircleWaveSpeed = (v.recordCircleWaveSize - v.recordButtonSize) * 0.5 * 0.5;
    v.doneButtonSize = s(112);
    v.doneButtonBottomMargin = s(180);
    v.recordBuddyLabelBottomMargin = s(72);
    v.playDoneButtonInnerMargin = s(160);
    v.recordButtonBottomMargin = s(164);
    v.retryButtonBottomMargin = s(82);
    v.timeLabelTopMargin = s(268);
    v.voiceEmptyLabelTopMargin = small ? s(40) : s(80);
    v.voiceEmptyImageViewTopMargin = small ? s(48) : s(88);
    // Full screen width with a fixed aspect ratio: a width of 400 gives a height of 185.
    v.voiceEmptyImageSize = CGSizeMake(m.W, m.W * 0.4625);
    v.voiceStopwatchLabelFont = base.monospacedDigitFontOfPreferedSize(s(80));
    v.voicePlayedAvatarSize = s(96);
    // Centres a row of five avatars with four gaps by halving the width left over. With width 375,
    // avatars of 48 and gaps of 10, each side gets 47.5. It needs voicePlayedAvatarSize set first.
    v.voicePlayedCollectionViewLeftRightMargin =
        (m.W - 5 * v.voicePlayedAvatarSize - 4 * base.lengthOfHorizontalSpacing1()) * 0.5;
    v.voicePlayedCollectionViewTopMargin = s(64);
    v.sizeOfShowAlbumCell = CGSizeMake(s(177), s(177));
    v.minimumLineSpacingOfShowAlbumVC = s(4);
    v.minimumInteritemSpacingOfShowAlbumVC = s(4);
    v.maxSizeOfAvatarImage = CGSizeMake(640, 640);
    v.nicknameTextFieldTop = u(154);
    v.nicknameTextFieldHeight = u(106);
    v.confirmButtonTop = u(80);
    v.confirmButtonHeight = u(96);
    // Room for six lines of the H2 font plus a small scaled extra, so the height follows the font.
    v.heightOfContentTextView = s(5) + 6 * base.fontOfH2()->lineHeight();
    v.hOffset = 8;
    // Only the 154 depends on the screen; the 44 is added as fixed points.
    v.infoCompleteTableViewTop = u(154) + 44;
    v.settingButtonTop = u(64);
    v.settingButtonHeight = u(40);
    v.friendButtonBottom = u(160);
    v.quitButtonBottom = u(54);
    v.quitButtonHeight = 44;
    v.quitButtonWidth = 64;
    v.colorOfSuffixStar = hs("#D32238");
    return values;
}

}  // namespace

ZUNMySpaceStyleSheet::ZUNMySpaceStyleSheet() : mySpace_(mySpaceStyleSheetMakeValues(*this)) {}

ZUNMySpaceStyleSheet::ZUNMySpaceStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      mySpace_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, mySpaceStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNMySpaceStyleSheet, SharedValues{})

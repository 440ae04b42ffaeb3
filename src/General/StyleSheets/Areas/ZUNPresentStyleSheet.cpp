/*
 * Fills one record with the sizes, the ratio and the colours of the flower pages when a sheet is
 * constructed. Most lengths are design numbers passed through the screen metrics, but the tab
 * height comes from the base sheet. The factory therefore needs a finished ZUNStyleSheet part,
 * which it has in both constructors because bases are initialized before members.
 */
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

// The parameter has the base type for a reason that matters when editing: present_ is not yet
// constructed while this runs, so this class's own accessors must not be used from here.
std::shared_ptr<ZUNPresentStyleSheet::PresentValues> presentStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNPresentStyleSheet::PresentValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.flowerRankingListCellHeight = s(220);
    v.flowerRankingListRankLabelWidth = s(50);
    v.flowerRankingListAvatarSize = s(120);
    v.flowerRankingListAvatarRightMargin = s(16);
    v.flowerRankingListManifestoButtonMargin = s(8);
    v.flowerRankingListNicknameButtonMargin = s(12);
    v.flowerRankingListGameIconSize = s(40);
    v.flowerRankingListGameIconMargin = s(8);
    v.flowerRankingListSendButtonSize = CGSizeMake(s(124), s(56));
    v.flowerRankingListFlowerCountLabelBottomMargin = s(12);
    v.flowerRankingListFlowerIconBottomMargin = s(8);
    // Width divided by height, about 0.824, so a crown 89 wide is 108 high. A ratio is not scaled,
    // and the decimal points matter: 89 / 108 in integers would give 0.
    v.flowerRankingListAvatarCrownWidthHeightRatio = 89.0 / 108.0;
    v.flowerRankingListFlowerIconSize = CGSizeMake(s(38), s(66));
    v.flowerRankingListPhotoCountLabelBackgroundColor = hex(0xDEDEDE);
    v.flowerRankingListPhotoCountLabelSize = CGSizeMake(s(100), s(38));
    // Just under half of the label's design height of 38, so the ends are nearly, but not quite,
    // semicircles.
    v.flowerRankingListPhotoCountLabelCornerRadius = s(18);
    // The avatar's 120 plus 32 twice. The terms are scaled one by one, so the height stays the
    // exact sum of the scaled parts, which s(184) need not equal if scaling rounds.
    v.flowerReceivedListCellHeight = s(120) + s(32) + s(32);
    v.flowerReceivedListChatButtonSize = CGSizeMake(s(124), s(56));
    v.flowerReceivedListAvatarSize = s(120);
    v.flowerReceivedListCountHeight = s(180);
    v.flowerReceivedListTabHeight = base.zunTabControlHeight();
    v.flowerReceivedListFlowerIconWidth = s(38);
    v.flowerReceivedListCountColor = hex(0xBB474B);
    v.flowerRewardedListFlowerLeftMargin = s(54);
    v.flowerRewardedListRowHeight = s(144);
    v.flowerRewardedListFlowerIconSize = CGSizeMake(s(38), s(66));
    v.flowerAccountTitleSegmentedControlSegmentWidth = s(230);
    v.discoveryFlowerAvatarSize = s(80);
    v.flowerRankingUserInfoViewButtonSize = CGSizeMake(s(144), s(56));
    v.flowerRankingUserInfoViewHeight = s(80);
    return values;
}

}  // namespace

ZUNPresentStyleSheet::ZUNPresentStyleSheet() : present_(presentStyleSheetMakeValues(*this)) {}

ZUNPresentStyleSheet::ZUNPresentStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      present_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, presentStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPresentStyleSheet, SharedValues{})

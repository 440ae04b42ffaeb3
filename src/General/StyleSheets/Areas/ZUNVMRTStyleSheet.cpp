/*
 * Computes the measures, colours and fonts of the VMRT tools from the main screen and a finished
 * base sheet, then serves them through the generated getters. Three constructors decide where the
 * record lives: with a separate sheet, in the class's static slot for its shared sheet, or
 * borrowed from that shared sheet for the shared sheets of subclasses.
 */
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNVMRTStyleSheet::VMRTValues> vmrtStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNVMRTStyleSheet::VMRTValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    // Only the two fonts use this unrounded form: 28 units at 320 points wide give 12.44 points,
    // where s would give 12.
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    const auto black = UIColor::blackColor();
    v.cornerRadiusOfIconAndTextView = s(8);
    v.borderWidthOfIconAndTextView = s(4);
    v.colorOfIconAndTextView = hs("#40C2E5");
    v.sizeOfIconForIconAndTextView = CGSizeMake(s(104), s(104));
    v.titleLabelToTopInTitleAndContentView = s(18);
    // The pointer is copied now, so giving the base another blue tint later leaves this one as it
    // is.
    v.colorOfModifyButtonTitle = base.colorOfBlueTint();
    v.seperatorLineViewToTop = s(64);
    v.seperatorLineViewHeight = base.lengthOf1px();
    v.colorOfSeperatorLineView = hs("#43c2e5");
    v.iconCountLabelBackgroundColor = black->colorWithAlphaComponent(0.6);
    v.heightOfPlayerHeader = s(128);
    v.heightOfAvatarView = s(80);
    v.heightOfOperationView = s(96);
    v.titleLabelColor = hs("#262626");
    v.descriptionLabelFont = UIFont::systemFontOfSize(u(28));
    v.detailTitleLabelFont = UIFont::systemFontOfSize(u(36));
    v.longpressMinimumPressDuration = 0.15;
    // Of these four only the width follows the screen, 100 at 320 points wide; 11, 30 and 14 stay
    // fixed points.
    v.resendAndCancelViewTrailing = 11;
    v.resendAndCancelViewWidth = s(225);
    v.resendAndCancelViewHeight = 30;
    v.resendAndCancelViewTop = 14;
    v.contentViewToLeading = s(40);
    v.sizeOfSkillIcon = CGSizeMake(s(144), s(144));
    v.skillTitleLabelCornerRadius = s(16);
    v.skillTitleLabelBackgroundColor = hs("#e5e6e8");
    v.heightOfSkillsViewInList = s(256);
    v.heightOfTalentChooseTopView = s(112);
    v.heightOfTalentChosseBottomButton = s(90);
    v.talentChooseLevelItemToleading = s(64);
    v.talentChooselevelItemGap = s(48);
    v.talentChooseLevelItemTop = s(40);
    v.borderOfTalentChooseItemTableView = s(2);
    v.sizeOfAddButton = CGSizeMake(s(48), s(48));
    v.talentChooseItemtableViewToTop = s(19);
    v.heightOfTitleNameLabelInListCell = s(36);
    v.headerHeightAppend = s(64);
    v.heightOfUnexpendViewWithShowExpendButton = s(114);
    v.defaultNumberOfUnexpendLine = 6;
    return values;
}

}  // namespace

ZUNVMRTStyleSheet::ZUNVMRTStyleSheet() : vmrt_(vmrtStyleSheetMakeValues(*this)) {}

ZUNVMRTStyleSheet::ZUNVMRTStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), vmrt_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, vmrtStyleSheetMakeValues(*this))) {}

// Takes the pointer out of this class's shared sheet, so a VMRT value set through a subclass's
// shared sheet changes here and in the sibling sheets too.
ZUNVMRTStyleSheet::ZUNVMRTStyleSheet(SharedValues shared, SharedVMRTValues)
    : ZUNStyleSheet(shared), vmrt_(currentStyleSheet()->vmrt_) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNVMRTStyleSheet, SharedValues{})

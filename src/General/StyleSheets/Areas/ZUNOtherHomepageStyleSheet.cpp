/*
 * Builds the sizes and colours that a ZUNOtherHomepageStyleSheet adds to its base. One function
 * fills a fresh values struct, and both constructors call it once the base sheet is built; they
 * differ in whether the struct is also handed to the class's shared record. The accessors declared
 * in the header then reach that struct through otherHomepage_.
 */
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

// Fills each field by hand, so a row added to the header's list also needs an assignment here;
// without one the code still compiles and the field keeps its initial value. The base sheet is not
// read.
std::shared_ptr<ZUNOtherHomepageStyleSheet::OtherHomepageValues> otherHomepageStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNOtherHomepageStyleSheet::OtherHomepageValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    const auto white = UIColor::whiteColor();
    const auto black = UIColor::blackColor();
    v.heightOfSeperatorLine = u(1);
    v.heightOfTypeKeyLabelToTop = u(41);
    v.heightOfTypeKeylabel = u(29);
    v.widthOfTimeline = u(2);
    v.heightOfTypeContentLabelToTop = u(9);
    v.sizeOfCommentImage = CGSizeMake(u(160), u(160));
    v.heightOfReferenceBackgroundButtonToTop = u(25);
    v.sizeOfReferenceIcon = CGSizeMake(u(88), u(88));
    v.heightOfGameLabel = u(25);
    v.heightOfGameLabelToTop = u(8);
    v.heightOfGameLabelToBottom = u(32);
    v.heightOfReferenceIconCountHeight = s(36);
    v.heightOfBackgroundImageView = u(624);
    v.maskBackgroundViewColor = black->colorWithAlphaComponent(0.3);
    v.decorateAvatarImageViewSize = CGSizeMake(u(248), u(248));
    v.typeLabelLayerCornerRadius = u(18);
    v.typeLabelTop = u(4);
    v.authenticationViewLeading = u(10);
    v.flowerImageViewSize = CGSizeMake(u(28), u(31));
    v.flowerCountViewHeight = u(200);
    v.twolineControlHeight = u(124);
    v.twolineControlBottom = u(19);
    v.intersectionGameViewTop = u(48);
    // The 64 passes through u before it is taken from m.W, while m.W itself goes in as it is.
    v.intersectionGameViewSize = CGSizeMake(m.W - u(64), u(90));
    v.itPlayGameViewTopLong = u(28);
    v.itPlayGameViewTopShort = u(166);
    v.seperatorLineViewColor = white->colorWithAlphaComponent(0.5);
    v.seperatorLineViewHeight = u(81);
    v.seperatorLineViewBottom = u(47);
    v.avatarBaseViewTop = u(69);
    v.nicknameLabelTop = u(22);
    v.nicknameLabelTopMore = u(30);
    v.intersectionGameViewTranslationY = u(715);
    v.avatarBaseViewTranslateY = s(215);
    v.blurImageTintColor = UIColor::colorWithWhite(0.5, 0.3);
    v.typeLabelWidthExtern = u(42);
    v.typeLabelHeight = u(40);
    return values;
}

}  // namespace

ZUNOtherHomepageStyleSheet::ZUNOtherHomepageStyleSheet() : otherHomepage_(otherHomepageStyleSheetMakeValues(*this)) {}

ZUNOtherHomepageStyleSheet::ZUNOtherHomepageStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      otherHomepage_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, otherHomepageStyleSheetMakeValues(*this))) {}

// SharedValues{} selects the protected constructor for the shared sheet; the public one would
// share nothing.
ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNOtherHomepageStyleSheet, SharedValues{})

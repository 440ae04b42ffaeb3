/*
 * Computes the slider, track and digit values of the flower exchange views into one record that
 * both constructors store. Some values derive from earlier ones, so the order of assignments
 * matters.
 */
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"

#include <algorithm>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNDiamondStyleSheet::DiamondValues> diamondStyleSheetMakeValues(const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNDiamondStyleSheet::DiamondValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    const bool small = m.isShortScreen();
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    v.yToMiddleViewTop = small ? s(40) : s(80);
    v.sliderToTop = small ? s(36) : s(72);
    v.sliderLeading = s(56);
    // The height never falls below 44: a scaled 32 becomes 44, while 50 stays 50. The explicit
    // CGFloat is needed because 44 is an int.
    v.heightOfSlider = std::max<CGFloat>(s(64), 44);
    // Takes the leading margin off both sides: a width of 375 with a margin of 28 gives 319.
    v.widthOfSlider = m.W - 2 * v.sliderLeading;
    v.heightOfTrack = s(40);
    v.minTrackColor = hs("#ff607d");
    v.maxTrackColor = hs("#e5e6e8");
    v.widthOfTrackGap = s(2);
    v.heightLoadingView = s(406);
    v.widthOfDigitLabelView = s(150);
    v.minWidthOfTouchArea = v.heightOfSlider;
    v.visiableFlowerHeight = 22;
    // Shares the colour object of minTrackColor, which must already be set or this would be null.
    v.colorOfRedDigit = v.minTrackColor;
    return values;
}

}  // namespace

ZUNDiamondStyleSheet::ZUNDiamondStyleSheet() : diamond_(diamondStyleSheetMakeValues(*this)) {}

ZUNDiamondStyleSheet::ZUNDiamondStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      diamond_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, diamondStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNDiamondStyleSheet, SharedValues{})

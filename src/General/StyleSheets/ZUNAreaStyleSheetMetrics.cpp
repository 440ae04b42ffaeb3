/*
 * Takes one snapshot of the main screen's bounds for W and H, while scaled asks the screen again
 * on each call.
 */
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIScreen.h"

ZUNAreaStyleSheetMetrics::ZUNAreaStyleSheetMetrics() {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    W = bounds.size.width;
    H = bounds.size.height;
}

CGFloat ZUNAreaStyleSheetMetrics::scaled(CGFloat n) const {
    return ZUNStyleSheet::scaledLength(n);
}

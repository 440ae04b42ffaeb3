#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

// The screen as an area sheet sees it while it computes its values: the main
// screen's width W and height H at that moment, and the lengths of the 720-point
// design. For the sheets' sources only.
struct ZUNAreaStyleSheetMetrics {
    ZUNAreaStyleSheetMetrics();

    CGFloat W;
    CGFloat H;

    // Screens 480 points tall or less take some values in a smaller form.
    bool isShortScreen() const { return H <= 480; }
    // n design units, round((W / 720) × n) halves away from zero
    // (ZUNStyleSheet::scaledLength).
    CGFloat scaled(CGFloat n) const;
    // n design units without rounding: W × n / 720.
    CGFloat unrounded(CGFloat n) const { return W * n / 720.0; }
    // n design units at the narrowest width, 320 points, on every screen.
    static CGFloat atNarrowestWidth(CGFloat n) { return n * 320.0 / 720.0; }
};

#pragma once
// What both PRXE line-up rows build the same way. Main thread only.

#include <functional>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIView;
class ZUNExpandableLabelView;
class ZUNLineupModel;
class ZUNPRXEGCStyleSheet;

// The expandable description: the screen width less both margins, the
// description font in the dark text colour, clipped, the expand button
// clear of the text; changed runs when it expands or collapses.
std::shared_ptr<ZUNExpandableLabelView> zunMakePRXELineupDescriptionView(const ZUNPRXEGCStyleSheet& css,
                                                                         std::function<void()> changed);
// The record's description, expanded exactly when its layout's displayMode
// is not 0.
void zunFillPRXELineupDescription(const ZUNLineupModel& record, ZUNExpandableLabelView& labelView);
// The label's or view's natural height at a width.
CGFloat zunPRXENaturalHeight(const std::shared_ptr<UIView>& view, CGFloat width);

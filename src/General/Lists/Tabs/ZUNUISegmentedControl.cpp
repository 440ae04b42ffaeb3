/*
 * Extends the segmented control with a setup() hook, run once the frame or tint has gone to the
 * base view.
 */
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"

#include "Platform/CoreText/UIColor.h"

ZUNUISegmentedControl::ZUNUISegmentedControl() : UISegmentedControl() {
    setup();
}

ZUNUISegmentedControl::ZUNUISegmentedControl(CGRect frame) : UISegmentedControl() {
    setFrame(frame);
    setup();
}

ZUNUISegmentedControl::ZUNUISegmentedControl(const std::vector<std::string>& items) : UISegmentedControl(items) {}

ZUNUISegmentedControl::~ZUNUISegmentedControl() = default;

void ZUNUISegmentedControl::setTintColor(std::shared_ptr<UIColor> color) {
    // Comes first so that setup() runs with the new tint in place.
    UIView::setTintColor(std::move(color));
    setup();
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UISegmentedControl.h"

class UIColor;

// The app's segmented control of navigation-bar title views. It adds a
// set-up hook, run after creation and after every new tint colour.
class ZUNUISegmentedControl : public UISegmentedControl {
public:
    ZUNUISegmentedControl();
    explicit ZUNUISegmentedControl(CGRect frame);
    explicit ZUNUISegmentedControl(const std::vector<std::string>& items);
    ~ZUNUISegmentedControl() override;

    // The view's tint colour, then setup().
    void setTintColor(std::shared_ptr<UIColor> color);

protected:
    // Empty; for subclasses.
    virtual void setup() {}
};

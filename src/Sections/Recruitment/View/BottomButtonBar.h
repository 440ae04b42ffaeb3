#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSObject;
class UIButton;
class UIColor;
class UIFont;
class UISegmentedControl;
class UIToolbar;
class UIView;

// The wide button at the bottom of a recruitment screen ("提交", "投递简历",
// "解除关联"): a toolbar holding the button between two flexible spaces, the
// button coloured and titled in white, corner radius 3, clipped. Below system
// version 8 the toolbar takes the bundle image "tabbar_bg". The action runs on
// touch up inside with the target held weakly. Main thread only.
struct BottomButtonBar {
    static constexpr double kHeight = 50;

    std::shared_ptr<UIToolbar> toolbar;
    std::shared_ptr<UIButton> button;

    // Makes the bar and adds the toolbar to view.
    static BottomButtonBar make(UIView& view, const std::shared_ptr<NSObject>& target, const std::string& title,
                                std::shared_ptr<UIColor> background, std::shared_ptr<UIFont> font,
                                std::function<void()> action);
    // With the view's bounds: the toolbar across the last 50 points, the
    // button at (15, buttonY, width − 30, 34) in it; answers the height left
    // above the bar.
    double layout(CGRect bounds, double buttonY) const;
};

// The 40 × 40 custom button with a white title that the forms put on the
// right of their navigation bar ("提交", "投递", "重置"); the action runs on
// touch up inside with the target held weakly.
std::shared_ptr<UIButton> makeNavigationTitleButton(const std::shared_ptr<NSObject>& target, const std::string& title,
                                                    std::function<void()> action);

// The two-page switch that stands as the title of a navigation bar of the
// given frame (the resume list's "社会招聘" / "校园招聘", feedback's
// "反馈意见" / "我的反馈"): 200 × 30 centred, white frame of 1 point with
// corner radius 4, white titles, the theme colour (black without one) when
// highlighted, clear behind and white when selected; index 0 selected.
std::shared_ptr<UISegmentedControl> makeTitleSegments(const std::vector<std::string>& titles, CGRect barFrame);

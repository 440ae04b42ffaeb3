/*
 * Builds the button and switch controls that several recruitment screens share, so that they look
 * alike. The bottom bar takes two steps: make creates the views and attaches the toolbar, then
 * layout gives them frames from the screen's bounds. The navigation button and the title switch
 * come back with their frames already set and are left for the caller to place.
 */
#include "Sections/Recruitment/View/BottomButtonBar.h"

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

// The returned struct shares ownership of the toolbar and button with the view tree, so copies of
// it refer to the same two views. No frame is set here; the screen has to call layout, and again
// whenever its bounds change.
BottomButtonBar BottomButtonBar::make(UIView& view, const std::shared_ptr<NSObject>& target, const std::string& title,
                                      std::shared_ptr<UIColor> background, std::shared_ptr<UIFont> font,
                                      std::function<void()> action) {
    ZUN_ASSERT_MAIN_THREAD();
    BottomButtonBar bar;
    bar.toolbar = std::make_shared<UIToolbar>();
    bar.button = std::make_shared<UIButton>(UIButtonTypeCustom);
    bar.button->setBackgroundColor(std::move(background));
    bar.button->titleLabel()->setFont(std::move(font));
    bar.button->layer()->setCornerRadius(3);
    // Clipping makes whatever the button draws follow its rounded corners.
    bar.button->setClipsToBounds(true);
    bar.button->setTitle(title, UIControlStateNormal);
    bar.button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The wrapper drops the sender argument and calls action without testing it, so callers must
    // pass a non-empty function; calling an empty std::function throws std::bad_function_call.
    bar.button->addTarget(
        target, [action = std::move(action)](const auto&) { action(); }, UIControlEventTouchUpInside);
    bar.toolbar->setItems({UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, {}),
                           UIBarButtonItem::initWithCustomView(bar.button),
                           UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, {})});
    view.addSubview(bar.toolbar);
    // Compared as a number because text order would put "10.3" before "8" and treat a newer system
    // as an old one.
    if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 8) {
        bar.toolbar->setBackgroundImage(UIImage::imageNamed("tabbar_bg"), UIToolbarPositionAny, UIBarMetricsDefault);
    }
    return bar;
}

// For bounds of 320 × 568 and buttonY 8, the toolbar gets (0, 518, 320, 50), the button (15, 8,
// 290, 34), and the answer is 518, the height the screen can give to its content. The button's y
// counts from the toolbar's top, not the screen's. Only the size of bounds is used, so its origin
// has no effect.
double BottomButtonBar::layout(CGRect bounds, double buttonY) const {
    const double w = bounds.size.width;
    const double above = bounds.size.height - kHeight;
    // Both pointers are tested so that a default-constructed bar, held before make has run, can be
    // laid out; the answer is the same either way.
    if (toolbar) toolbar->setFrame(CGRectMake(0, above, w, kHeight));
    if (button) button->setFrame(CGRectMake(15, buttonY, w - 30, 34));
    return above;
}

std::shared_ptr<UIButton> makeNavigationTitleButton(const std::shared_ptr<NSObject>& target, const std::string& title,
                                                    std::function<void()> action) {
    auto button = std::make_shared<UIButton>(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 40, 40));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // As in make, action is called untested and must not be empty.
    button->addTarget(
        target, [action = std::move(action)](const auto&) { action(); }, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UISegmentedControl> makeTitleSegments(const std::vector<std::string>& titles, CGRect barFrame) {
    const auto theme = HRResource::share();
    auto seg = std::make_shared<UISegmentedControl>(titles);
    seg->setSelectedSegmentIndex(0);
    seg->setBackgroundColor(UIColor::clearColor());
    seg->setTintColor(UIColor::whiteColor());
    seg->setTitleTextAttributes({{NSForegroundColorAttributeName, NSAttributeValue(UIColor::whiteColor())}},
                                UIControlStateNormal);
    // themeColor may be null, and black then stands in for it, so the attribute does not carry a
    // null colour.
    seg->setTitleTextAttributes({{NSForegroundColorAttributeName,
                                  NSAttributeValue(theme->themeColor ? theme->themeColor : UIColor::blackColor())}},
                                UIControlStateHighlighted);
    // One-colour images serve as backgrounds because they can be set per control state, which the
    // single background colour above cannot.
    seg->setBackgroundImage(HRResource::createImageWithColor(UIColor::clearColor()), UIControlStateNormal);
    seg->setBackgroundImage(HRResource::createImageWithColor(UIColor::whiteColor()), UIControlStateSelected);
    seg->layer()->setBorderColor(UIColor::whiteColor()->CGColor());
    seg->layer()->setBorderWidth(1);
    seg->layer()->setCornerRadius(4);
    // The background images are rectangular; clipping trims them to the rounded border.
    seg->setClipsToBounds(true);
    // Centred by halving what is left over: a 320 × 44 bar gives x = (320 - 200) / 2 = 60 and y =
    // (44 - 30) / 2 = 7. A bar narrower than 200 gives a negative x, so the switch sticks out
    // equally on both sides.
    seg->setFrame(CGRectMake((barFrame.size.width - 200) / 2, (barFrame.size.height - 30) / 2, 200, 30));
    return seg;
}

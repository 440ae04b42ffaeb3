/*
 * Styles the button on entering a superview and on setEnabled; both write the same normal title
 * colour, so whichever ran last decides it.
 */
#include "Sections/Recruitment/View/ResumeButton.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

ResumeButton::ResumeButton() : ResumeButton(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

ResumeButton::ResumeButton(CGRect frame) : UIButton(frame) {
    ZUN_ASSERT_MAIN_THREAD();
}

void ResumeButton::didMoveToSuperview() {
    UIButton::didMoveToSuperview();
    // The hook also runs on removal, when no superview is left; the button then keeps its current
    // look.
    if (!superview()) return;
    setBackgroundColor(UIColor::clearColor());
    titleLabel()->setFont(UIFont::systemFontOfSize(14));
    setTitleColor(isEnabled() ? HRResource::share()->grayTextColor : UIColor::blackColor(), UIControlStateNormal);
}

void ResumeButton::setEnabled(bool enabled) {
    UIButton::setEnabled(enabled);
    // The system blue of an enabled button's title.
    setTitleColor(enabled ? UIColor::colorWithRed(0, 122 / 255.0, 1, 1) : UIColor::blackColor(), UIControlStateNormal);
}

void ResumeButton::layoutSubviews() {
    UIButton::layoutSubviews();
    // Repeated on each layout pass, so an alignment set elsewhere lasts only until the next one.
    titleLabel()->setTextAlignment(NSTextAlignmentLeft);
}

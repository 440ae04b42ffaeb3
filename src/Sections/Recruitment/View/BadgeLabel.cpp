/*
 * Draws a count as a small rounded label and keeps it current from direct calls or from a
 * notification. Both routes end in setValue, which picks the text and decides whether the badge
 * and its plus sign are visible. Layout then places the plus sign from the measured width of that
 * text.
 */
#include "Sections/Recruitment/View/BadgeLabel.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

BadgeLabel::BadgeLabel(CGRect frame) : UILabel(frame) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::redColor());
    setTextColor(UIColor::whiteColor());
    setTextAlignment(NSTextAlignmentCenter);
    setFont(UIFont::boldSystemFontOfSize(12));
    setNumberOfLines(0);
    layer()->setShadowColor(UIColor::blackColor()->CGColor());
    layer()->setShadowOffset(CGSizeMake(5, 5));
    layer()->setShadowOpacity(0.8);
    layer()->setShadowRadius(5);
    layer()->setMasksToBounds(true);
    plusLabel_ = std::make_shared<UILabel>();
    plusLabel_->setText("+");
    plusLabel_->setTextColor(UIColor::whiteColor());
    plusLabel_->setBackgroundColor(UIColor::clearColor());
    plusLabel_->setTextAlignment(NSTextAlignmentCenter);
    plusLabel_->setFont(UIFont::boldSystemFontOfSize(8));
    plusLabel_->setNumberOfLines(1);
    plusLabel_->setHidden(true);
    addSubview(plusLabel_);
}

std::shared_ptr<BadgeLabel> BadgeLabel::initWithFrame(CGRect frame) {
    // The constructor is private, which rules out std::make_shared. Registration waits until the
    // shared pointer exists, since addObserver is given the badge through it.
    std::shared_ptr<BadgeLabel> badge(new BadgeLabel(frame));
    NSNotificationCenter::defaultCenter()->addObserver(badge, &BadgeLabel::onUpdateNotification,
                                                       kBadgeLabelUpdateNotificationName);
    return badge;
}

BadgeLabel::~BadgeLabel() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void BadgeLabel::setValue(std::int64_t value) {
    // Negative counts are stored as 0, so value() never answers below 0.
    value_ = value < 0 ? 0 : value;
    setText(value_ > maxValue ? std::string("99") : std::to_string(value_));
    if (value_ == 0) {
        setHidden(true);
        plusLabel_->setHidden(true);
        return;
    }
    setHidden(false);
    // With maxValue at 99, a count of 99 shows "99" alone, while 100 and 250 both show "99" with
    // the plus sign.
    plusLabel_->setHidden(value < 100);
}

void BadgeLabel::onUpdateNotification(const NSNotification& notification) {
    // Without this test, a badge that has no Id would match a notification whose id reads as empty
    // text.
    if (Id.empty()) return;
    const Json& info = notification.userInfo();
    if (stringForKey(info, kBadgeLabelIdKey) != Id) return;
    setValue(integerForKey(info, kBadgeLabelValueKey));
}

void BadgeLabel::layoutSubviews() {
    UILabel::layoutSubviews();
    const CGSize size = bounds().size;
    // Half the height as radius turns the two ends into semicircles.
    layer()->setCornerRadius(size.height / 2);
    const CGSize textSize = Functions::sizeForText(text().value_or(""), size.width, font());
    // The text is centred, so its right edge lies half its width past the middle; the plus sign
    // starts 2 points inside that edge, level with the top of the text. In a 40 × 20 badge with
    // text of 14 × 15 it sits at x = 20 + 7 - 2 = 25 and y = 10 - 7.5 = 2.5.
    plusLabel_->setFrame(
        CGRectMake(size.width / 2 + textSize.width / 2 - 2, size.height / 2 - textSize.height / 2, 5, 5));
}

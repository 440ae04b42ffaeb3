/*
 * Counts a text view's characters against a threshold and shows the excess in a label placed over
 * the text. Each update() compares the new count with the label's alpha, which doubles as the
 * record of whether the warning is on, then reports a crossing, sets the text, places the label
 * and shows or hides it.
 */
#include "General/Controls/ZUNLengthWarningBadge.h"

#include "General/Additions/NSString+Enhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"

namespace {
constexpr CGFloat kZUNLengthWarningBadgeCornerGap = 4;
constexpr double kZUNLengthWarningBadgeFadeInDuration = 0.25;
}  // namespace

ZUNLengthWarningBadge::ZUNLengthWarningBadge(UITextView& host) {
    auto style = ZUNStyleSheet::currentStyleSheet();
    label_ = std::make_shared<UILabel>();
    label_->setFont(host.font());
    label_->setTextColor(style->colorOfRedTint());
    label_->setAlpha(0);
    // Clips the background to the corner radius that updateFrame() sets.
    label_->layer()->setMasksToBounds(true);
    label_->setBackgroundColor(style->warningLengthFlowTextViewHintBackgroundColor());
    label_->setTextAlignment(NSTextAlignmentCenter);
    host.addSubview(label_);
}

bool ZUNLengthWarningBadge::setLengthThreshold(std::int64_t threshold) {
    ZUN_ASSERT_MAIN_THREAD();
    if (threshold <= 0) return false;
    lengthThreshold_ = threshold;
    return true;
}

void ZUNLengthWarningBadge::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setFont(std::move(font));
}

void ZUNLengthWarningBadge::update(UITextView& host, std::string_view countedText) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool shown = label_->alpha() == 1;
    // The cap keeps the cast from turning negative. With the default threshold the difference is
    // then at most 0, so no warning appears.
    const auto length = static_cast<std::int64_t>(
        std::min<NSUInteger>(lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces(countedText), kNoThreshold));
    // With a threshold of 10, 12 characters give 2 and the text "-2"; exactly 10 give 0 and no
    // warning.
    const std::int64_t over = length - lengthThreshold_;
    const bool isOver = over >= 1;
    if (shown != isOver && block_) {
        // Runs a copy, so the block may replace itself through the setter while it is running.
        auto block = block_;
        block(isOver);
    }
    label_->setText(isOver ? "-" + std::to_string(over) : std::string());
    // Comes after setText(), because the frame is computed from the label's intrinsic size.
    updateFrame(host);
    if (!isOver) {
        label_->setAlpha(0);
    } else if (!shown) {
        // The animation holds the label itself, not the badge.
        auto label = label_;
        UIView::animateWithDuration(kZUNLengthWarningBadgeFadeInDuration, [label] { label->setAlpha(1); });
    }
}

void ZUNLengthWarningBadge::updateFrame(UITextView& host) {
    ZUN_ASSERT_MAIN_THREAD();
    const UIEdgeInsets padding = ZUNStyleSheet::currentStyleSheet()->warningLengthFlowTextViewHintTextInsets();
    const CGSize intrinsic = label_->intrinsicContentSize();
    const CGFloat width = intrinsic.width + padding.left + padding.right;
    const CGFloat height = intrinsic.height + padding.top + padding.bottom;
    // The bounds origin moves with scrolling, so the maximum edges are the visible ones. With a
    // right edge at 320, a width of 30 and a right inset of 5, x is 320 - 30 - 4 - 5 = 281.
    const CGRect bounds = host.bounds();
    const CGFloat x = CGRectGetMaxX(bounds) - width - kZUNLengthWarningBadgeCornerGap - host.textContainerInset().right;
    const CGFloat y = CGRectGetMaxY(bounds) - height - kZUNLengthWarningBadgeCornerGap;
    label_->setFrame(CGRectMake(x, y, width, height));
    label_->layer()->setCornerRadius(height / 2);
}

/*
 * Moves a label between two transforms, resting and floating, chosen from the editing flag and the
 * host's text. The host reports its superview changes, layout passes and editing state; layout
 * frames the label, then has update place it, and finally reserves room for it at the top of the
 * host.
 */
#include "General/Controls/ZUNFloatingPlaceholder.h"

#include <limits>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"

namespace {
constexpr double kZUNFloatingPlaceholderScale = 0.67;
constexpr double kZUNFloatingPlaceholderDuration = 0.3;
}  // namespace

ZUNFloatingPlaceholder::ZUNFloatingPlaceholder() {
    auto style = ZUNStyleSheet::currentStyleSheet();
    label_ = std::make_shared<UILabel>();
    label_->setTextColor(style->colorOfDarkText());
    label_->setFont(style->fontOfH2());
    label_->setBackgroundColor(style->colorOfBackground());
}

void ZUNFloatingPlaceholder::update(const UITextView& host, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool floating = editing_ || !host.text().empty();
    const CGSize size = label_->bounds().size;
    CGAffineTransform transform;
    if (floating) {
        // Scaled about the top-left corner.
        const CGFloat k = kZUNFloatingPlaceholderScale;
        // Scaling works about the centre, which would pull the top-left corner inward; the
        // translation cancels that. A 200 × 40 label at 0.67 shifts by −33 and −6.6.
        transform = CGAffineTransformMake(k, 0, 0, k, -(1 - k) * size.width / 2, -(1 - k) * size.height / 2);
    } else {
        // Down over the first line of the text area.
        transform = CGAffineTransformMakeTranslation(0, size.height);
    }
    // The block captures this copy, so it owns the label and does not depend on the placeholder
    // object.
    auto label = label_;
    if (animated) {
        UIView::animateWithDuration(kZUNFloatingPlaceholderDuration,
                                    [label, transform] { label->setTransform(transform); });
    } else {
        label->setTransform(transform);
    }
}

void ZUNFloatingPlaceholder::layout(UITextView& host) {
    ZUN_ASSERT_MAIN_THREAD();
    // A frame is only meaningful under the identity transform. Once update has moved or scaled a
    // label of non-zero height, this block is skipped.
    if (CGAffineTransformIsIdentity(label_->transform())) {
        label_->sizeToFit();
        const CGRect hostFrame = host.frame();
        // For a host 200 wide the label is 400, which is still 268 when floating.
        const CGFloat width = hostFrame.size.width * 2;
        const CGFloat height = label_->sizeThatFits(CGSizeMake(width, std::numeric_limits<CGFloat>::max())).height;
        label_->setFrame(CGRectMake(hostFrame.origin.x, hostFrame.origin.y, width, height));
        label_->layoutIfNeeded();
    }
    update(host, false);
    // Bounds ignore the transform, so the inset is the same whether the label rests or floats.
    const CGFloat height = label_->bounds().size.height;
    host.setContentInset(UIEdgeInsetsMake(height, 0, 0, 0));
    host.setScrollIndicatorInsets(UIEdgeInsetsMake(height, 0, 0, 0));
}

void ZUNFloatingPlaceholder::hostWillMoveToSuperview(UIView* newSuperview) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!newSuperview) label_->removeFromSuperview();
}

void ZUNFloatingPlaceholder::hostDidMoveToSuperview(UITextView& host) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto superview = host.superview()) superview->addSubview(label_);
}

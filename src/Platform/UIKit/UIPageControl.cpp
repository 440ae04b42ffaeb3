#include "Platform/UIKit/UIPageControl.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UITouch.h"

UIPageControl::UIPageControl() : UIPageControl(CGRectZero) {}

UIPageControl::UIPageControl(CGRect frame)
    : UIControl(frame), pageTint_(UIColor::colorWithWhite(1, 0.2)), currentTint_(UIColor::whiteColor()) {}

void UIPageControl::setNumberOfPages(long pages) {
    pages_ = std::max(0L, pages);
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    updatePlatformDots();
    invalidateIntrinsicContentSize();
}

void UIPageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    updatePlatformDots();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updatePlatformDots();
}

void UIPageControl::setPageIndicatorTintColor(std::shared_ptr<UIColor> color) {
    pageTint_ = std::move(color);
    updatePlatformDots();
}

void UIPageControl::setCurrentPageIndicatorTintColor(std::shared_ptr<UIColor> color) {
    currentTint_ = std::move(color);
    updatePlatformDots();
}

void UIPageControl::updatePlatformDots() {
    auto dots = subviews();
    while (static_cast<long>(dots.size()) > pages_) {
        dots.back()->removeFromSuperview();
        dots.pop_back();
    }
    while (static_cast<long>(dots.size()) < pages_) {
        auto dot = std::make_shared<UIView>(CGRectMake(0, 0, kDotDiameter, kDotDiameter));
        dot->layer()->setCornerRadius(kDotDiameter / 2);
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots.push_back(dot);
    }
    for (long i = 0; i < pages_; ++i)
        dots[static_cast<std::size_t>(i)]->setBackgroundColor(i == current_ ? currentTint_ : pageTint_);
    const bool hideDots = hidesForSinglePage_ && pages_ == 1;
    for (const auto& dot : dots) dot->setHidden(hideDots);
    setNeedsLayout();
}

void UIPageControl::layoutSubviews() {
    UIControl::layoutSubviews();
    const CGSize needed = sizeForNumberOfPages(pages_);
    const CGRect box = bounds();
    CGFloat x = CGRectGetMidX(box) - needed.width / 2;
    const CGFloat y = CGRectGetMidY(box) - kDotDiameter / 2;
    for (const auto& dot : subviews()) {
        dot->setFrame(CGRectMake(x, y, kDotDiameter, kDotDiameter));
        x += kDotDiameter + kDotSpacing;
    }
}

CGSize UIPageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) return CGSizeZero;
    return CGSizeMake(pages * 7 + (pages - 1) * 9, 37);
}

void UIPageControl::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    auto keepAlive = self<UIPageControl>();
    CGPoint p = touch->locationInView(keepAlive);
    if (!CGRectContainsPoint(bounds(), p) || pages_ == 0) return;
    long before = current_;
    setCurrentPage(p.x >= CGRectGetMidX(bounds()) ? current_ + 1 : current_ - 1);
    if (current_ != before) sendActionsForControlEvents(UIControlEventValueChanged);
}

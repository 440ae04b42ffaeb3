#include "Platform/UIKit/UIPageControl.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"

void UIPageControl::setNumberOfPages(long pages) {
    pages_ = std::max(0L, pages);
    setCurrentPage(current_);
    invalidateIntrinsicContentSize();
}

void UIPageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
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

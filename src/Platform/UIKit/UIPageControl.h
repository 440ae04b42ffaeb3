#pragma once
#include "Platform/UIKit/UIControl.h"

// Dots for pages. currentPage stays within [0, numberOfPages − 1]. A tap on
// the right half moves one page on, on the left half one back, and sends
// ValueChanged.
class UIPageControl : public UIControl {
public:
    using UIControl::UIControl;

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return current_; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
    const std::shared_ptr<UIColor>& pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::shared_ptr<UIColor> color) { pageTint_ = std::move(color); }
    const std::shared_ptr<UIColor>& currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<UIColor> color) { currentTint_ = std::move(color); }
    // 16 points per dot (7-point dots, 9 apart), 37 high; zero without pages.
    CGSize sizeForNumberOfPages(long pages) const;
    CGSize sizeThatFits(CGSize) const override { return sizeForNumberOfPages(pages_); }
    CGSize intrinsicContentSize() const override { return sizeForNumberOfPages(pages_); }
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

private:
    long pages_ = 0;
    long current_ = 0;
    bool hidesForSinglePage_ = false;
    std::shared_ptr<UIColor> pageTint_, currentTint_;
};

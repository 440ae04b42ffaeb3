#pragma once
#include "Platform/UIKit/UIControl.h"

// Dots for pages. currentPage stays within [0, numberOfPages − 1]. A tap on
// the right half moves one page on, on the left half one back, and sends
// ValueChanged. Each dot is a plain UIView subview (7 × 7, round), one per
// page in order, centred in the bounds; the current page's dot is filled with
// currentPageIndicatorTintColor (default white), the others with
// pageIndicatorTintColor (default white at alpha 0.2). The fills are set
// again whenever the page, the count or a colour changes; nothing else of a
// dot is touched. With hidesForSinglePage and one page the dot is hidden.
class UIPageControl : public UIControl {
public:
    static constexpr CGFloat kDotDiameter = 7;
    static constexpr CGFloat kDotSpacing = 9;

    UIPageControl();
    explicit UIPageControl(CGRect frame);

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return current_; }
    virtual void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    const std::shared_ptr<UIColor>& pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<UIColor> color);
    // 16 points per dot (7-point dots, 9 apart), 37 high; zero without pages.
    CGSize sizeForNumberOfPages(long pages) const;
    CGSize sizeThatFits(CGSize) const override { return sizeForNumberOfPages(pages_); }
    CGSize intrinsicContentSize() const override { return sizeForNumberOfPages(pages_); }
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void layoutSubviews() override;

private:
    void updatePlatformDots();

    long pages_ = 0;
    long current_ = 0;
    bool hidesForSinglePage_ = false;
    std::shared_ptr<UIColor> pageTint_, currentTint_;
};

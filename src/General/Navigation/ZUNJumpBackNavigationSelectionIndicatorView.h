#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIColor;

// The page selector's indicator: one small outlined rectangle per page in a
// centred row; the pages up to the current position are filled, the next one
// fills as the strip moves towards it. Main thread.
class ZUNJumpBackNavigationSelectionIndicatorView : public UIView {
public:
    explicit ZUNJumpBackNavigationSelectionIndicatorView(CGRect frame = CGRectZero);

    std::int64_t total() const { return total_; }
    void setTotal(std::int64_t total);
    double current() const { return current_; }
    // Kept within 0 … total.
    void setCurrent(double current);
    std::shared_ptr<UIColor> color;
    double margin = 0;
    double lineWidth = 1;
    std::shared_ptr<UIColor> lineColor;
    double cornerRadius = 1;
    CGSize itemSize = CGSizeZero;

    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;
    // The rectangle of the page after floor(current), in the view's
    // coordinates.
    CGRect currentRect() const;

private:
    void createComponents();

    std::int64_t total_ = 3;
    double current_ = 1.0;
};

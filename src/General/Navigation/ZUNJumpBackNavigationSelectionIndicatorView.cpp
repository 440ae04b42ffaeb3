#include "General/Navigation/ZUNJumpBackNavigationSelectionIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIScreen.h"

ZUNJumpBackNavigationSelectionIndicatorView::ZUNJumpBackNavigationSelectionIndicatorView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNJumpBackNavigationSelectionIndicatorView::createComponents() {
    setOpaque(false);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    color = UIColor::whiteColor();
    margin = std::round(screen.width * 22 / 720);
    lineColor = UIColor::colorWithWhite(1, 0.5);
    const double width = std::round(screen.width * 18 / 720);
    itemSize = CGSizeMake(width, screen.width > 0 ? std::round(screen.height * width / screen.width) : width);
}

void ZUNJumpBackNavigationSelectionIndicatorView::setTotal(std::int64_t total) {
    total_ = total;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ZUNJumpBackNavigationSelectionIndicatorView::setCurrent(double current) {
    current_ = std::clamp(current, 0.0, double(std::max<std::int64_t>(total_, 0)));
    setNeedsDisplay();
}

CGSize ZUNJumpBackNavigationSelectionIndicatorView::intrinsicContentSize() const {
    if (total_ < 1) return CGSizeZero;
    return CGSizeMake(itemSize.width * double(total_) + margin * double(total_ - 1), itemSize.height);
}

void ZUNJumpBackNavigationSelectionIndicatorView::drawRect(CGRect) {
    if (total_ < 1) return;
    const CGSize size = intrinsicContentSize();
    const CGRect bounds = this->bounds();
    const double dx = (bounds.size.width - size.width) / 2;
    const double dy = (bounds.size.height - size.height) / 2;
    for (std::int64_t i = 0; i < total_; ++i) {
        const CGRect item = CGRectMake(dx + double(i) * (itemSize.width + margin), dy, itemSize.width, itemSize.height);
        double outlineAlpha = lineColor ? lineColor->alpha() : 0;
        if (double(i) <= current_) {
            const double fill = std::clamp(current_ - double(i), 0.0, 1.0);
            if (color) {
                color->colorWithAlphaComponent(fill)->setFill();
                UIBezierPath::bezierPathWithRect(CGRectInset(item, lineWidth / 2, lineWidth / 2))->fill();
            }
            outlineAlpha = std::max(outlineAlpha, fill);
        }
        auto outline = UIBezierPath::bezierPathWithRoundedRect(item, cornerRadius);
        outline->lineWidth = lineWidth;
        if (lineColor) lineColor->colorWithAlphaComponent(outlineAlpha)->setStroke();
        outline->stroke();
    }
}

CGRect ZUNJumpBackNavigationSelectionIndicatorView::currentRect() const {
    const CGSize size = intrinsicContentSize();
    const CGRect bounds = this->bounds();
    return CGRectMake(std::floor(current_) * (itemSize.width + margin) + (bounds.size.width - size.width) / 2,
                      (bounds.size.height - size.height) / 2, itemSize.width, itemSize.height);
}

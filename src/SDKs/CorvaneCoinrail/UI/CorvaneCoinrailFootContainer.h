#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UILabel;

// The foot bar of the SDK's cards: one to three cells (a plain control
// holding a 30 × 30 icon and a 58 × 15 caption in the system font 12) spread
// over the width (1: w/2; 2: w/4, 3w/4; 3: w/5, w/2, 4w/5), under a top line
// (hairline, white 0.8). In portrait each cell is 58 points wide with the
// caption under the icon; in landscape 88 points with the caption right of
// the icon. Callers fill the cells after building. Main thread only.
class CorvaneCoinrailFootContainer : public UIView {
public:
    // (0, 145, 400 × 50) while the status bar is landscape, else (0, 226, 310 × 60).
    static std::shared_ptr<CorvaneCoinrailFootContainer> commonFootContainer();
    using UIView::UIView;

    // Replaces what the footer shows by count cells (none for a count
    // outside 1…3) and the top line.
    void renderViewWithCellCount(unsigned long count);
    unsigned long cellCount() const { return imageViewArray_.size(); }
    // Null for an index outside 0 … cellCount − 1.
    std::shared_ptr<UILabel> labelAtIndex(long index) const;
    std::shared_ptr<UIImageView> imageViewAtIndex(long index) const;
    std::shared_ptr<UIControl> cellAtIndex(long index) const;
    // Ignored for an index outside the cells.
    void addTapGesture(const std::shared_ptr<UIGestureRecognizer>& gesture, long index);

    const std::vector<std::shared_ptr<UIImageView>>& imageViewArray() const { return imageViewArray_; }
    const std::vector<std::shared_ptr<UILabel>>& labelViewArray() const { return labelViewArray_; }
    const std::vector<std::shared_ptr<UIControl>>& cellViewArray() const { return cellViewArray_; }

private:
    std::vector<std::shared_ptr<UIImageView>> imageViewArray_;
    std::vector<std::shared_ptr<UILabel>> labelViewArray_;
    std::vector<std::shared_ptr<UIControl>> cellViewArray_;
};

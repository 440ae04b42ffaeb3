#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginContainerView.h"

#include <algorithm>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

CorvaneCoinrailLoginContainerCellView::CorvaneCoinrailLoginContainerCellView(CGRect frame) : UIView(frame) {
    imageView_ = UIButton::buttonWithType(UIButtonTypeCustom);
    imageView_->setFrame(CGRectMake(8, 0, 62, 62));
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);
    textView_ = std::make_shared<UILabel>(CGRectMake(0, 62, 78, 28));
    textView_->setUserInteractionEnabled(false);
    textView_->setTextAlignment(NSTextAlignmentCenter);
    textView_->setFont(UIFont::systemFontOfSize(12));
    addSubview(textView_);
}

CorvaneCoinrailLoginContainerView::CorvaneCoinrailLoginContainerView(CGRect frame)
    : CorvaneCoinrailLoginContainerView(frame, kMaximumCells) {}

CorvaneCoinrailLoginContainerView::CorvaneCoinrailLoginContainerView(CGRect frame, long cellNum)
    : UIView(frame), numberOfCells_(std::clamp<long>(cellNum, 0, kMaximumCells)) {
    renderContainerCells();
}

std::shared_ptr<CorvaneCoinrailLoginContainerCellView> CorvaneCoinrailLoginContainerView::cellViewAtIndex(
    long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(cells_.size())) return nullptr;
    return cells_[static_cast<size_t>(index)];
}

std::vector<CorvaneCoinrailLoginContainerView::CellPlace> CorvaneCoinrailLoginContainerView::designPlaces(long count) {
    ZUN_ASSERT_MAIN_THREAD();
    switch (count) {
        case 1:
            return {{116, 55, 90}};
        case 2:
            return {{60, 55, 90}, {172, 55, 100}};
        case 3:
            return {{19, 55, 90}, {116, 55, 90}, {213, 55, 90}};
        case 4:
            return {{60, 0, 90}, {172, 0, 90}, {60, 90, 90}, {172, 90, 90}};
        case 5:
            return {{19, 0, 90}, {116, 0, 90}, {213, 0, 90}, {19, 90, 90}, {116, 90, 90}};
        default:
            return {};
    }
}

void CorvaneCoinrailLoginContainerView::renderContainerCells() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto old = subviews();
    for (const auto& view : old) view->removeFromSuperview();
    cells_.clear();
    // Single precision, as the design scale always was.
    const float sx = static_cast<float>(bounds().size.width) / 310.0f;
    const float sy = static_cast<float>(bounds().size.height) / 200.0f;
    for (const auto& place : designPlaces(numberOfCells_)) {
        auto cell = std::make_shared<CorvaneCoinrailLoginContainerCellView>(
            CGRectMake(static_cast<float>(place.x) * sx, static_cast<float>(place.y) * sy, 78, place.height));
        cells_.push_back(cell);
        addSubview(cell);
    }
}

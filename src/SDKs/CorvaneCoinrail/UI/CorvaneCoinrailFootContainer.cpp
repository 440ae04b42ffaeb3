#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

namespace {

UIInterfaceOrientation footContainerStatusBarOrientation() {
    const auto app = UIApplication::sharedApplication();
    return app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
}

template <typename T>
std::shared_ptr<T> footContainerElement(const std::vector<std::shared_ptr<T>>& list, long index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::shared_ptr<CorvaneCoinrailFootContainer> CorvaneCoinrailFootContainer::commonFootContainer() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto orientation = footContainerStatusBarOrientation();
    const bool landscape =
        orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    return std::make_shared<CorvaneCoinrailFootContainer>(landscape ? CGRectMake(0, 145, 400, 50)
                                                                    : CGRectMake(0, 226, 310, 60));
}

void CorvaneCoinrailFootContainer::renderViewWithCellCount(unsigned long count) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(subviews())) view->removeFromSuperview();
    // A second rendering replaces the cells: the lists answer what is shown.
    imageViewArray_.clear();
    labelViewArray_.clear();
    cellViewArray_.clear();

    const CGFloat w = bounds().size.width;
    const CGFloat h = bounds().size.height;
    std::vector<CGFloat> centres;
    switch (count) {
        case 1:
            centres = {w / 2};
            break;
        case 2:
            centres = {w / 4, w * 3 / 4};
            break;
        case 3:
            centres = {w / 5, w / 2, w * 4 / 5};
            break;
        default:
            break;
    }
    const auto orientation = footContainerStatusBarOrientation();
    const bool portrait =
        orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    for (const CGFloat x : centres) {
        auto image = std::make_shared<UIImageView>(CGRectMake(0, 0, 30, 30));
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 58, 15));
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(UIFont::systemFontOfSize(12));
        auto cell = std::make_shared<UIControl>();
        if (portrait) {
            cell->setFrame(CGRectMake(x - 29, 0, 58, h));
            image->setCenter(CGPointMake(29, 20));
            label->setCenter(CGPointMake(29, 45));
        } else {
            cell->setFrame(CGRectMake(x - 44, 0, 88, h));
            image->setCenter(CGPointMake(15, h / 2));
            label->setCenter(CGPointMake(59, h / 2));
        }
        cell->addSubview(image);
        cell->addSubview(label);
        addSubview(cell);
        imageViewArray_.push_back(image);
        labelViewArray_.push_back(label);
        cellViewArray_.push_back(cell);
    }
    auto line = std::make_shared<UIView>(CGRectMake(0, 0, w, CorvaneCoinrailTheme::hairline()));
    line->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    addSubview(line);
}

std::shared_ptr<UILabel> CorvaneCoinrailFootContainer::labelAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    return footContainerElement(labelViewArray_, index);
}

std::shared_ptr<UIImageView> CorvaneCoinrailFootContainer::imageViewAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    return footContainerElement(imageViewArray_, index);
}

std::shared_ptr<UIControl> CorvaneCoinrailFootContainer::cellAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    return footContainerElement(cellViewArray_, index);
}

void CorvaneCoinrailFootContainer::addTapGesture(const std::shared_ptr<UIGestureRecognizer>& gesture, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gesture) return;
    if (const auto cell = cellAtIndex(index)) cell->addGestureRecognizer(gesture);
}

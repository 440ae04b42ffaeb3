/*
 * Restyles the dots that the system control keeps as subviews, once at construction and again
 * after each page change.
 */
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"

#include <typeinfo>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

ZUNPageControl::ZUNPageControl(CGRect frame)
    : UIPageControl(frame), inactiveImage_(UIImage::imageNamed("pageControlUnselection")) {
    updateDots();
}

void ZUNPageControl::setCurrentPage(long page) {
    // The base must store the page first, because updateDots reads currentPage() to know which dot
    // to skip.
    UIPageControl::setCurrentPage(page);
    updateDots();
}

void ZUNPageControl::updateDots() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto dots = subviews();
    if (dots.empty()) return;
    const auto& first = *dots.front();
    // An exact type match, so a subclass such as UIImageView does not count as plain. The first
    // dot decides for the whole row.
    const bool plainDots = typeid(first) == typeid(UIView);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (static_cast<long>(i) == currentPage()) continue;
        const auto& dot = dots[i];
        if (plainDots) {
            dot->setBackgroundColor(UIColor::clearColor());
            dot->layer()->setBorderWidth(1);
            dot->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.3)->CGColor());
        } else if (auto imageDot = std::dynamic_pointer_cast<UIImageView>(dot)) {
            imageDot->setImage(inactiveImage_);
        }
    }
}

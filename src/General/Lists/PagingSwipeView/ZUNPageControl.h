#pragma once
#include <memory>

#include "Platform/UIKit/UIPageControl.h"

class UIImage;

// A page control whose other pages show as hollow rings: every dot but the
// current page's gets a clear fill and a 1-point white border at alpha 0.3
// (or, where the dots are image views, inactiveImage). The current page's
// dot is left to the system's fill. Main thread only.
class ZUNPageControl : public UIPageControl {
public:
    explicit ZUNPageControl(CGRect frame = CGRectZero);

    const std::shared_ptr<UIImage>& inactiveImage() const { return inactiveImage_; }
    void setInactiveImage(std::shared_ptr<UIImage> image) { inactiveImage_ = std::move(image); }

    void setCurrentPage(long page) override;
    void updateDots();

private:
    std::shared_ptr<UIImage> inactiveImage_;
};

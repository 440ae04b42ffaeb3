#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UIImage;
class ZUNStyleSheet;
class ZUNUIImageScrollView;

// A screen titled "预览" that shows one picture already in memory in a
// zoomable image view of the screen's width and its height less the top bar.
// The image view goes into masterView (held weakly), not into the screen's
// own view: without masterView it is made but shown nowhere. Set image,
// masterView and picIndex before the view loads. Main thread only.
class ZUNPhotoPreviewViewController : public ZUNUIViewController {
public:
    std::shared_ptr<UIImage> image;
    std::weak_ptr<UIView> masterView;
    // Kept for the presenter; the screen does not use it.
    long picIndex = 0;

    const std::shared_ptr<ZUNUIImageScrollView>& imageView() const { return imageView_; }
    ZUNStyleSheet* css() const { return css_; }

    void viewDidLoad() override;

private:
    void setupData();
    void setupView();

    std::shared_ptr<ZUNUIImageScrollView> imageView_;
    ZUNStyleSheet* css_ = nullptr;
};

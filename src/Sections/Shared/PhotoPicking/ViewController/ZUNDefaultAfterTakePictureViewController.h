#pragma once
#include <memory>

#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

class UIImageView;

// The camera's neutral confirm screen after a shot: the photo (aspect fit,
// full view) over a black background, with "重拍" (calls the cancel block)
// and "使用照片" (calls the finish block with the very photo) in a translucent
// bar at the bottom. A missing block leaves its button without effect. The
// screen never dismisses itself; whoever gave it the blocks does. Hides the
// status bar. Main thread.
class ZUNDefaultAfterTakePictureViewController : public UIViewController,
                                                 public ZUNAPCImageProcessorViewControllerProtocol {
public:
    static constexpr CGFloat kBarHeight = 75;

    // Stores the photo (through setImage) and the blocks.
    void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) override;
    // Stores the photo and shows it when the view exists already (else when
    // the view loads).
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    // "重拍" and "使用照片".
    void cancel();
    void finish();

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImage> image_;
    FinishBlock finishBlock_;
    CancelBlock cancelBlock_;
};

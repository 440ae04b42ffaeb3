#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

class UIButton;
class UIImageView;

// The app's confirm screen after a camera shot: the shot full screen (aspect
// fit, black around it) with a translucent bar 75 points high at the bottom
// holding the retake button ("cameraBack", calls the cancel block) at its
// left and the use button ("cameraDone", calls the finish block with the very
// shot) at its right, each a square 128/9 points in from its side and 176/9
// points from the bar's top and bottom. Laid out with constraints. One
// screen serves every shot of its camera: each shot replaces the photo and
// both blocks. It never dismisses itself; a missing block leaves its button
// without effect. Hides the status bar. Main thread.
class ZUNAPCAdaptorDefaultAfterTakePictureViewController : public ZUNUIViewController,
                                                           public ZUNAPCImageProcessorViewControllerProtocol {
public:
    static constexpr CGFloat kBarHeight = 75;
    static constexpr CGFloat kButtonSideInset = 128.0 / 9;
    static constexpr CGFloat kButtonVerticalInset = 176.0 / 9;

    // Stores the shot (through setImage) and the blocks.
    void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) override;
    // Stores the shot and shows it when the view exists already.
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& image() const { return image_; }

    void finish();
    void cancel();

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<UIButton>& retakeButton() const { return retakeButton_; }
    const std::shared_ptr<UIButton>& useButton() const { return useButton_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> bottomBar_;
    std::shared_ptr<UIButton> retakeButton_;
    std::shared_ptr<UIButton> useButton_;
    std::shared_ptr<UIImage> image_;
    FinishBlock finishBlock_;
    CancelBlock cancelBlock_;
};

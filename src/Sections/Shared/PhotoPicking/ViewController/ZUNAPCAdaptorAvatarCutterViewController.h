#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

class UIImageView;

// Dims everything outside the avatar cutter's circle (side windowSide(),
// centred) and rings its edge. Takes no touches.
class ZUNAPCAdaptorAvatarCutterCoverView : public UIView {
public:
    ZUNAPCAdaptorAvatarCutterCoverView();
    void drawRect(CGRect rect) override;
};

// The avatar cutter ("移动和缩放"): the photo under a fixed circular window of
// side W = screen width × 680 / 720, moved and zoomed by the user; it starts
// on the first face the platform's detector finds, else with the whole photo
// fitted; Done hands back the square under the circle, cut from the bitmap
// (never redrawn), with a scale that keeps it at most 640 points wide.
//
// Zoom: minimum W / the shorter side (points), maximum max(minimum, 1); a
// face starts at min(W / its width, W / its height) / √2. The face rectangle
// is kept in the image's points as displayed (orientation applied). Main
// thread; made with create() (the screen is built at once, and the face
// search's set-up loads in the background, before the photo is picked). When the view
// changes size later (shown inside a navigation controller), the point under
// the window's centre stays there, so the cut stays a square of the image.
class ZUNAPCAdaptorAvatarCutterViewController : public ZUNUIViewController,
                                                public ZUNAPCImageProcessorViewControllerProtocol,
                                                public UIScrollViewDelegate {
public:
    static std::shared_ptr<ZUNAPCAdaptorAvatarCutterViewController> create();
    explicit ZUNAPCAdaptorAvatarCutterViewController(PassKey<ZUNAPCAdaptorAvatarCutterViewController>);

    // The circle's diameter: the main screen's width × 680 / 720.
    static CGFloat windowSide();

    // Stores the blocks and the image; an image with both sides non-zero gets
    // its zoom limits, face and starting position at once.
    void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) override;
    void cancel();
    // The cut square to the finish block (none without a usable image).
    void finish();
    // The square under the window now (none without a usable image).
    std::shared_ptr<UIImage> outputImage();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZUNAPCAdaptorAvatarCutterCoverView>& coverView() const { return coverView_; }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // The first face found, in the image's points as displayed; zero when
    // none.
    CGRect faceRect() const { return faceRect_; }

private:
    void setup();
    void updateZoomScale();
    void updateCirclePositionForFaceDetecting();
    void updatePosition();
    bool hasUsableImage() const;
    // Within the scroll limits, so the window never leaves the image.
    void setClampedContentOffset(CGPoint offset);

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<ZUNAPCAdaptorAvatarCutterCoverView> coverView_;
    std::shared_ptr<UIImage> image_;
    FinishBlock finishBlock_;
    CancelBlock cancelBlock_;
    CGRect faceRect_ = CGRectZero;
};

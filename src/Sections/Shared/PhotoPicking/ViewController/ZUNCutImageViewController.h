#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

class CAShapeLayer;
class UIBezierPath;
class UIImageView;

// The shape cut screen ("移动和缩放"): the photo moved and zoomed under a fixed
// window of the given shape, centred in the view and dimmed everywhere else;
// Done hands the finish block the rectangle bounding the shape, cut from the
// source bitmap at full resolution (never redrawn, nothing masked: the
// corners outside a rounded window are part of it), with the source's scale
// and orientation. Done is enabled only while an image is set; Cancel always
// calls the cancel block. The screen never dismisses itself and shows no
// message of its own; a button pressed again calls its block again.
//
// Zoom: minimum max(shape width / image width, shape height / image height)
// (the image always covers the window), maximum max(minimum, 1.5). The start
// zoom is the one that fits the image on the screen, within those limits,
// with the image centred in the view; it is applied one turn of the main
// queue after the image meets a loaded view, so it follows the pending
// layout. Later layouts re-centre the window and reset the insets but keep
// the zoom and offset.
//
// The path object is shared, not copied: every layout moves the caller's
// path so that its bounding box sits in the middle of the view. Main thread.
class ZUNCutImageViewController : public ZUNUIViewController,
                                  public ZUNAPCImageProcessorViewControllerProtocol,
                                  public UIScrollViewDelegate {
public:
    // A rounded rectangle of the size at (0, 0), with the base style sheet's
    // lengthOfRoundedLabelCornerRadius as its corner radius.
    static std::shared_ptr<ZUNCutImageViewController> rectangleCutImageViewControllerWithSize(CGSize size);
    // The view is built when it is first loaded.
    static std::shared_ptr<ZUNCutImageViewController> initWithCutShape(std::shared_ptr<UIBezierPath> cutShape);
    ZUNCutImageViewController(PassKey<ZUNCutImageViewController>, std::shared_ptr<UIBezierPath> cutShape);

    // Stores the image and the blocks, then applies the image when the view
    // is loaded (else when it loads).
    void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) override;
    void cancel();
    // The cut to the finish block; nothing without an image.
    void finish();
    // The rectangle under the window now, cut from the image; none without
    // an image or when the window lies outside it.
    std::shared_ptr<UIImage> createTargetImage();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;

    const std::shared_ptr<UIBezierPath>& cutShape() const { return cutShape_; }
    const std::shared_ptr<CAShapeLayer>& shapeLayer() const { return shapeLayer_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImage>& image() const { return image_; }

private:
    void createComponents();
    void setupUI();
    void setupImageView();
    void setupInitialState();
    void layoutShapeLayer();
    void setupContentInset();
    // The shape's bounding box centred in the view (view coordinates).
    CGRect windowRect();

    std::shared_ptr<UIBezierPath> cutShape_;
    std::shared_ptr<CAShapeLayer> shapeLayer_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImage> image_;
    FinishBlock finishBlock_;
    CancelBlock cancelBlock_;
};

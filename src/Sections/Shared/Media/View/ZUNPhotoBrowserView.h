#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/Media/View/ZUNTiltPanning.h"

class CMMotionManager;
class UIImage;
class UIImageView;
class UITapGestureRecognizer;
class UIVisualEffectView;

// A scroll view whose content sizes are whole points.
class ZUNPhotoBrowserViewScrollView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    void setContentSize(CGSize size) override;
};

// One photo, zoomable: fitted to the view when set (small photos enlarged),
// pinchable down to its natural size and up to the larger of 1.2 and the
// scale that fills the view; a double tap zooms in around the tapped point
// (wide photos to fill the height, others to the maximum) and back out to the
// scale the user last chose. A blurred copy of the photo lies behind it.
// An expanded wide photo pans sideways as the phone tilts (device motion read
// once a frame on the display link all photo views share), with a position
// bar at the bottom, while no finger is on it and the app is active.
// Main thread only. Make with initWithFrame.
class ZUNPhotoBrowserView : public UIView, public UIScrollViewDelegate, public ZUNTiltPanningView {
public:
    static std::shared_ptr<ZUNPhotoBrowserView> initWithFrame(CGRect frame);
    ZUNPhotoBrowserView(PassKey<ZUNPhotoBrowserView>, CGRect frame);
    ~ZUNPhotoBrowserView() override;

    std::shared_ptr<UIImage> image() const;
    // A new image resets the zoom and fits it; null first leaves the expanded state.
    void setImage(std::shared_ptr<UIImage> image);
    // The image view's bounds in this view's coordinates; zero without image.
    CGRect imageFrame() const;

    bool expandingState() const { return expandingState_; }
    void setExpandingState(bool expanded);
    void setExpandingState(bool expanded, bool animated);
    // center: a point of the image view (its unzoomed coordinates).
    void setExpandingState(bool expanded, CGPoint center, bool animated);
    std::function<void(bool expanded)> expandingStateChangedBlock;

    bool showBlurBackground() const { return showBlurBackground_; }
    void setShowBlurBackground(bool show);
    void setBlurBackgroundHidden(bool hidden);

    double imageMaximumZoomScaleLowerBound = 1.2;
    double lastZoomScaleInNormalState() const { return lastZoomScaleInNormalState_; }

    // A photo whose height / width is below 0.7.
    bool suitableForMotion() const;
    double aspectFitScale() const;
    double aspectFillScale() const;

    void prepareForReuse();

    // Tilt-panning: start (the bar shows, the view joins the class's group,
    // device motion starts when available), end, and one frame of it.
    void beginMotionUpdate();
    void endMotionUpdate();
    void tiltPanningFrame(CADisplayLink& link) override;
    void updateMotionScrollIndicator();
    double currenScrollingSpeed() const { return currenScrollingSpeed_; }
    const std::shared_ptr<CMMotionManager>& motionManager() const { return motionManager_; }
    const ZUNTiltPanningIndicator& motionScrollIndicator() const { return motionScrollIndicator_; }
    // The photo views that tilt-pan now and their display link.
    static ZUNTiltPanningGroup& imageBrowserViewsWithMotion();

    const std::shared_ptr<ZUNPhotoBrowserViewScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& blurBackgroundImageView() const { return blurBackgroundImageView_; }
    const std::shared_ptr<UIVisualEffectView>& blurEffectView() const { return blurEffectView_; }
    const std::shared_ptr<UITapGestureRecognizer>& doubleTapGestureRecognizer() const { return doubleTap_; }

    void layoutSubviews() override;

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView&) override;
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double) override;
    void scrollViewDidScroll(UIScrollView&) override;

private:
    void createComponents();
    void resetImageZoomScales();
    void centerImageViewInScrollView();
    void zoomToScale(double scale, CGPoint center, bool animated);
    void doubleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    bool showBlurBackground_ = true;
    bool expandingState_ = false;
    double lastZoomScaleInNormalState_ = 1;
    double currenScrollingSpeed_ = 0;
    CGSize laidOutSize_{};
    std::shared_ptr<CMMotionManager> motionManager_;
    ZUNTiltPanningIndicator motionScrollIndicator_;
    std::shared_ptr<ZUNPhotoBrowserViewScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> blurBackgroundImageView_;
    std::shared_ptr<UIVisualEffectView> blurEffectView_;
    std::shared_ptr<UITapGestureRecognizer> doubleTap_;
};

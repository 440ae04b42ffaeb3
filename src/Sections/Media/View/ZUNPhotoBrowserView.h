#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIScrollView.h"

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
// Main thread only. Make with initWithFrame.
class ZUNPhotoBrowserView : public UIView, public UIScrollViewDelegate {
public:
    static std::shared_ptr<ZUNPhotoBrowserView> initWithFrame(CGRect frame);
    ZUNPhotoBrowserView(PassKey<ZUNPhotoBrowserView>, CGRect frame);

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

    const std::shared_ptr<ZUNPhotoBrowserViewScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& blurBackgroundImageView() const { return blurBackgroundImageView_; }
    const std::shared_ptr<UIVisualEffectView>& blurEffectView() const { return blurEffectView_; }
    const std::shared_ptr<UITapGestureRecognizer>& doubleTapGestureRecognizer() const { return doubleTap_; }

    void layoutSubviews() override;

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView&) override;

private:
    void createComponents();
    void resetImageZoomScales();
    void centerImageViewInScrollView();
    void zoomToScale(double scale, CGPoint center, bool animated);
    void doubleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    bool showBlurBackground_ = true;
    bool expandingState_ = false;
    double lastZoomScaleInNormalState_ = 1;
    CGSize laidOutSize_{};
    std::shared_ptr<ZUNPhotoBrowserViewScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> blurBackgroundImageView_;
    std::shared_ptr<UIVisualEffectView> blurEffectView_;
    std::shared_ptr<UITapGestureRecognizer> doubleTap_;
};

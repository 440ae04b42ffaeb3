#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/Media/View/ZUNTiltPanning.h"

class CMMotionManager;
class UIImage;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;
class ZUNAvoidFilePickerResizeImageView;
class ZUNImageUploader;

// A stand-alone zoomable image: loads one image (from an image uploader, a
// URL, or a URL behind the default placeholder), fits it to the view, zooms
// in to fill the view on a double tap and back to the scale it came from,
// reports single taps (only when no double tap follows), double taps and
// long presses through blocks and, when scrollWithGravityWhenExpanded is set,
// pans an expanded image sideways as the phone tilts (on a display link
// shared by all such views, with a position bar). Content sizes are whole
// points. Main thread only. Make with initWithFrame.
class ZUNUIImageScrollView : public UIScrollView, public UIScrollViewDelegate, public ZUNTiltPanningView {
public:
    using ImageBlock = std::function<void(const std::shared_ptr<UIImage>& image)>;
    enum Status : unsigned long { StatusNormal = 0, StatusExpanded = 1 };

    static std::shared_ptr<ZUNUIImageScrollView> initWithFrame(CGRect frame);
    ZUNUIImageScrollView(PassKey<ZUNUIImageScrollView>, CGRect frame);
    ~ZUNUIImageScrollView() override;

    // The placeholder (fitted) at once, then the uploader's image (fitted,
    // with no fade over a placeholder); completed gets the image or null.
    void setImageWithImageUploader(const std::shared_ptr<ZUNImageUploader>& uploader,
                                   std::shared_ptr<UIImage> placeholder, ImageBlock completed);
    // The file service's original picture of url behind the placeholder
    // (fitted); the loaded image fades in over 0.3 s unless it came from
    // memory. Without URL the placeholder stays.
    void setImageWithURL(const std::optional<NSURL>& url, std::shared_ptr<UIImage> placeholder, ImageBlock completed);
    // url as it is, behind the default placeholder of that type and size
    // class, shown centred at its own size (image and zoom unchanged until the
    // image comes).
    void setImageWithDefaultPlaceholderWithURL(const std::optional<NSURL>& url, ImageBlock completed,
                                               ZUNDefaultPlaceholderSize size, ZUNDefaultPlaceholderType type);

    Status status() const { return status_; }
    void setStatus(Status status);
    // Around the middle of the visible bounds.
    void setStatus(Status status, bool animated);
    // center: a point of the image view (its unzoomed coordinates).
    void setStatus(Status status, CGPoint center, bool animated);

    bool scrollWithGravityWhenExpanded() const { return scrollWithGravityWhenExpanded_; }
    // False ends tilt-panning at once; true starts it when already expanded.
    void setScrollWithGravityWhenExpanded(bool scroll);
    bool singleTapEanble() const { return singleTapEnabled_; }
    void setSingleTapEanble(bool enabled);
    double maxImageZoomScale() const { return maxImageZoomScale_; }
    // The maximum zoom is never below this; recomputes the limits.
    void setMaxImageZoomScale(double scale);
    // Zoom scale and savedNormalScale become the aspect-fit scale.
    void updateZoomScaleToAspectFit();
    void prepareForReuse();

    // Of the view's frame and image; 1 without image or with a zero side.
    double aspectFitScale() const;
    double aspectFillScale() const;

    const std::shared_ptr<UIImage>& image() const { return image_; }
    double savedNormalScale() const { return savedNormalScale_; }
    double currenScrollingSpeed() const { return currenScrollingSpeed_; }

    std::function<void()> singleTapBlock;
    std::function<void()> doubleTapBlock;
    std::function<void()> statusChangedBlock;
    std::function<void(UIGestureRecognizerState state, CGPoint location)> longPressGestureBlock;

    const std::shared_ptr<ZUNAvoidFilePickerResizeImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UITapGestureRecognizer>& singleTapGesture() const { return singleTap_; }
    const std::shared_ptr<UITapGestureRecognizer>& doubleTapGesture() const { return doubleTap_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& longPressGesture() const { return longPress_; }
    const std::shared_ptr<CMMotionManager>& motionManager() const { return motionManager_; }
    const ZUNTiltPanningIndicator& motionScrollIndicator() const { return motionScrollIndicator_; }
    // The image scroll views that tilt-pan now and their display link.
    static ZUNTiltPanningGroup& imageScrollViewsWithMotion();

    void beginMotionUpdate();
    void endMotionUpdate();
    void tiltPanningFrame(CADisplayLink& link) override;

    void setContentSize(CGSize size) override;
    void layoutSubviews() override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView&) override;
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double) override;
    void scrollViewDidScroll(UIScrollView&) override;

private:
    void setup();
    void updateScrollViewZoomScaleWithImage(const std::shared_ptr<UIImage>& image);
    void updateZoomLimits(const std::shared_ptr<UIImage>& image);
    void centerImageView();
    void updateMotionScrollIndicator();
    void fadeIn();
    void zoomToScale(double scale, CGPoint center, bool animated);
    void handleSingleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void handleDoubleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void handleLongPressGesture(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    bool scrollWithGravityWhenExpanded_ = false;
    bool singleTapEnabled_ = true;
    double maxImageZoomScale_ = 1;
    Status status_ = StatusNormal;
    std::shared_ptr<UIImage> image_;
    double currenScrollingSpeed_ = 0;
    double savedNormalScale_ = 1;
    CGRect laidOutBounds_{};
    std::shared_ptr<ZUNAvoidFilePickerResizeImageView> imageView_;
    std::shared_ptr<UITapGestureRecognizer> singleTap_;
    std::shared_ptr<UITapGestureRecognizer> doubleTap_;
    std::shared_ptr<UILongPressGestureRecognizer> longPress_;
    std::shared_ptr<CMMotionManager> motionManager_;
    ZUNTiltPanningIndicator motionScrollIndicator_;
};

#pragma once
#include <memory>

#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/UIImageView.h"

class CADisplayLink;
class UIImage;

// An image view that plays animated images frame by frame on the display
// link: sprite-sheet images (through the layer's contents rectangle) and
// images with frames. It plays while it is in a window and was not stopped;
// a finite loop count ends on the last frame. Main thread only.
class AnimatedImageView : public UIImageView {
public:
    AnimatedImageView();
    explicit AnimatedImageView(CGRect frame);
    ~AnimatedImageView() override;

    // Shows the image from its first frame. (Set images through this view's
    // own setter for them to play.)
    void setImage(std::shared_ptr<UIImage> image);

    // The frame on screen, from 0; frames of the image.
    NSUInteger currentAnimatedImageIndex() const { return index_; }
    NSUInteger animatedFrameCount() const;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    void didMoveToWindow() override;

private:
    void showFrame(NSUInteger index);
    void tick(double timestamp);
    double durationOfFrame(NSUInteger index) const;
    NSUInteger loopCount() const;

    std::shared_ptr<CADisplayLink> link_;
    NSUInteger index_ = 0;
    NSUInteger loopsDone_ = 0;
    double elapsed_ = 0;
    double lastTimestamp_ = -1;
    bool animating_ = false;
    bool stoppedByCaller_ = false;
};

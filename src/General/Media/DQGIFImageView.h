#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class CADisplayLink;
class CGImageSource;

// Posted on the main queue (object none) when a limited number of loops is
// used up.
inline constexpr const char* kReapeatCountAnimationFinishedNotification = "kReapeatCountAnimationFinishedNotification";

// Plays a GIF file frame by frame on a display link of the main run loop in
// runLoopMode. animationRepeatCount (the image view's own) 0 loops for ever,
// N plays N loops, then stops on the last frame, runs the completion block
// with true and posts the notification above. Frames go to the layer's
// contents, decoded on demand. Playback needs a superview: a view started
// without one has no link until it is started again inside one. Main thread.
class DQGIFImageView : public UIImageView {
public:
    DQGIFImageView();
    explicit DQGIFImageView(CGRect frame);
    ~DQGIFImageView() override;

    // Opens the file (releasing the previous one); a null path changes
    // nothing. Neither starts nor stops playback.
    void setGIFPath(const std::optional<std::string>& path);
    // Stops, moves the link to the mode and starts again (when it differs).
    const std::string& runLoopMode() const;
    void setRunLoopMode(const std::string& mode);

    void startAnimatingWithCompleteBlock(std::function<void(bool)> block);
    // From the first frame, unless already playing.
    void startAnimating();
    // The frame on show stays; the completion block does not run.
    void stopAnimating();
    bool isAnimating() const;

    std::size_t frameCount() const { return frameCount_; }
    std::size_t currentFrameIndex() const { return currentFrameIndex_; }
    // The GIF's delay of the frame (its unclamped one first), 1/24 s when
    // the file has none.
    float frameDurationAtIndex(std::size_t index) const;
    // Null past the last frame or without a GIF.
    std::shared_ptr<UIImage> imageForFrameIndex(std::size_t index) const;

private:
    std::shared_ptr<CADisplayLink> displayLink();
    void updateGIFContents(CADisplayLink& link);
    void showFrame(std::size_t index);

    std::shared_ptr<CGImageSource> source_;
    std::string runLoopMode_;
    std::size_t currentFrameIndex_ = 0;
    std::size_t frameCount_ = 0;
    std::shared_ptr<CADisplayLink> displayLink_;
    double timestamp_ = 0;
    std::size_t repeatCount_ = 0;
    std::function<void(bool)> completeBlock_;
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UISlider.h"

class UIImage;

// A slider that picks a whole count from 1 to countOfSegment and draws its
// track as that many separate segments with a flower as thumb. It never
// reports a count below 1; on release the thumb snaps to the nearest count.
// The filled track is drawn left-aligned and the empty one right-aligned,
// unscaled, so segment boundaries stay put while the thumb moves.
// Main thread only.
class ZUNExchangeSlider : public UISlider {
public:
    static std::shared_ptr<ZUNExchangeSlider> slider();
    ZUNExchangeSlider();
    ~ZUNExchangeSlider() override;

    std::uint64_t countOfSegment() const { return countOfSegment_; }
    // The maximum becomes n, the tracks are redrawn and, on the next main-queue
    // turn, the value goes back to 1. 0 shows an empty track.
    void setCountOfSegment(std::uint64_t count);
    // Told the rounded count on every change.
    std::function<void(std::int64_t count)> actionForValueChanged;
    CGFloat heightOfTrack() const { return heightOfTrack_; }
    CGSize thumbImageSize() const { return thumbImageSize_; }
    // value + 0.5, truncated.
    std::uint64_t currentCount() const;

    // Control actions: every change, and a touch ending inside or outside.
    void valueChanged();
    void touchUp();

    std::shared_ptr<UIImage> minTrackImageFromSegment() const;
    std::shared_ptr<UIImage> maxTrackImageFromSegment() const;
    std::shared_ptr<UIImage> minimumTrackImage() const { return minimumTrackImageForState(UIControlStateNormal); }
    std::shared_ptr<UIImage> maximumTrackImage() const { return maximumTrackImageForState(UIControlStateNormal); }
    // Depth first through views: the first image view showing image gets the
    // content mode (an image view showing another image is not entered).
    static bool setImage(const std::shared_ptr<UIImage>& image, UIViewContentMode contentMode,
                         const std::vector<std::shared_ptr<UIView>>& subviews);
    // The width of one segment of the current count (never below one point).
    CGFloat segmentWidth() const;

    CGRect trackRectForBounds(CGRect bounds) const override;
    CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const override;

private:
    void setDefault();
    void setTrackImageFromSegment();

    std::uint64_t countOfSegment_ = 8;
    CGFloat heightOfTrack_ = 0;
    CGSize thumbImageSize_{};
};

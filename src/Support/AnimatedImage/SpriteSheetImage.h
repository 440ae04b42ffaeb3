#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIImage.h"
#include "Support/AnimatedImage/AnimatedImage.h"

// Frames cut from one sprite sheet: the image is the whole sheet (its bytes and
// pixels are shared, never copied) and each frame a rectangle of it in pixels,
// shown through the layer's contents rectangle.
class SpriteSheetImage : public UIImage, public AnimatedImage {
public:
    // None without a sheet, without frames, or when the durations are not one
    // per frame.
    static std::shared_ptr<SpriteSheetImage> imageWithSpriteSheet(const std::shared_ptr<UIImage>& sheet,
                                                                  std::vector<CGRect> contentRects,
                                                                  std::vector<double> frameDurations,
                                                                  NSUInteger loopCount);

    const std::vector<CGRect>& contentRects() const { return contentRects_; }
    const std::vector<double>& frameDurations() const { return frameDurations_; }

    NSUInteger animatedImageFrameCount() const override { return contentRects_.size(); }
    NSUInteger animatedImageLoopCount() const override { return loopCount_; }
    double animatedImageDurationAtIndex(NSUInteger index) const override;
    // The frame's rectangle divided by the sheet's pixel size; none out of range.
    std::optional<CGRect> animatedImageContentsRectAtIndex(NSUInteger index) const override;

    // Marked as decoded for display: the view shows it without decoding again.
    bool isDecodedForDisplay() const { return decodedForDisplay_; }
    void setDecodedForDisplay(bool decoded) { decodedForDisplay_ = decoded; }

    // Use imageWithSpriteSheet.
    SpriteSheetImage(SharingTag tag, const UIImage& sheet, std::vector<CGRect> contentRects,
                     std::vector<double> frameDurations, NSUInteger loopCount);

private:
    std::vector<CGRect> contentRects_;
    std::vector<double> frameDurations_;
    NSUInteger loopCount_ = 0;
    bool decodedForDisplay_ = false;
};

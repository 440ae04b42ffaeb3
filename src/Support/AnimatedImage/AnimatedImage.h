#pragma once
#include <optional>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSRange.h"

// An image that plays frames, as an animated image view asks for them.
class AnimatedImage {
public:
    virtual ~AnimatedImage() = default;

    virtual NSUInteger animatedImageFrameCount() const = 0;
    // How many times the frames play; 0 without end.
    virtual NSUInteger animatedImageLoopCount() const = 0;
    // Seconds the frame stays on screen.
    virtual double animatedImageDurationAtIndex(NSUInteger index) const = 0;
    // The part of the image that is the frame, in unit coordinates, for images
    // whose frames are areas of one bitmap (sprite sheets); none otherwise.
    virtual std::optional<CGRect> animatedImageContentsRectAtIndex(NSUInteger index) const {
        (void)index;
        return std::nullopt;
    }
};

#pragma once

#include <memory>
#include <optional>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIView.h"

class UIColor;
class UIImage;

// The two ends of the image zoom transition. Frames are in window
// coordinates, except imageZoomTransitionDestinationImageFrameForImage's,
// which the transition applies in its full-screen container as it is. The
// context is the destination's, handed unchanged to the source.

// A screen (or manager) that shows thumbnails. Answers that are optional
// return nullopt (or null) when the source has nothing to say.
class ZUNImageZoomTransitionSource {
public:
    virtual ~ZUNImageZoomTransitionSource() = default;
    // Presentation: the image that flies (null: none) and where it starts.
    virtual std::shared_ptr<UIImage> imageZoomTransitionSourceImage() = 0;
    virtual CGRect imageZoomTransitionSourceImageFrame() = 0;
    // Dismissal: the thumbnail of the photo the context names.
    virtual CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) = 0;
    virtual std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) = 0;
    // The view laid over the thumbnail's place during both flights, and where
    // it goes (null: into the transition's container, under the backdrop).
    virtual std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() = 0;
    virtual std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() = 0;

    // Content modes of the flying image (presentation default: aspect fit;
    // dismissal default: scale to fill).
    virtual std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) {
        return std::nullopt;
    }
    virtual std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() { return std::nullopt; }
    // Corner radius the flying image grows to (dismissal) or starts with
    // (presentation).
    virtual std::optional<double> imageZoomTransitionSourceCornerRadiusForContext(const Json&) { return std::nullopt; }
    virtual std::optional<double> imageZoomTransitionSourceCornerRadius() { return std::nullopt; }
    // Presentation: false leaves out the picture of the key window behind the
    // flight (nullopt counts as true).
    virtual std::optional<bool> imageZoomTransitionSourceTakeWindowSnapshot() { return std::nullopt; }
    // Presentation: the thumbnail view; its hidden flag as it was before the
    // flight is put back when the flight ends.
    virtual std::shared_ptr<UIView> imageZoomTransitionSourceView() { return nullptr; }
    // Dismissal: the thumbnail view for the context; the flight then
    // cross-fades into a picture of it.
    virtual std::shared_ptr<UIView> imageZoomTransitionSourceViewForContext(const Json&) { return nullptr; }
};

// The viewer the image flies into (the photo browser).
class ZUNImageZoomTransitionDestination {
public:
    virtual ~ZUNImageZoomTransitionDestination() = default;
    // Where the viewer will show image, in the full-screen container.
    virtual CGRect imageZoomTransitionDestinationImageFrameForImage(const std::shared_ptr<UIImage>& image) const = 0;
    // The image shown now, and its frame now (after zooming and panning).
    virtual std::shared_ptr<UIImage> imageZoomTransitionDestinationImage() const = 0;
    virtual CGRect imageZoomTransitionDestinationImageFrame() const = 0;
    // Names the photo shown now, for the source.
    virtual Json imageZoomTransitionDestinationImageFrameContext() const = 0;
};

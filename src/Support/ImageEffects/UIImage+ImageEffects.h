#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UIImage;

// The frosted-glass effect behind pop-ups and sheets: the image blurred (three
// box-blur passes, close to a Gaussian of the radius in points at the image's
// scale), its saturation changed by saturationDeltaFactor (1 keeps it), then
// tinted by tintColor drawn over it (null: none). Where a mask image is given
// the effect shows only inside its opaque parts and the original elsewhere.
// Same size and scale as the image; none when the image has no pixels. Any
// thread.
std::shared_ptr<UIImage> applyBlurWithRadius(const UIImage& image, CGFloat blurRadius,
                                             const std::shared_ptr<UIColor>& tintColor, CGFloat saturationDeltaFactor,
                                             const std::shared_ptr<UIImage>& maskImage);

// The dark frosted glass: radius 20, tinted white 0.11 at alpha 0.73,
// saturation 1.8. Any thread.
std::shared_ptr<UIImage> applyDarkEffect(const UIImage& image);

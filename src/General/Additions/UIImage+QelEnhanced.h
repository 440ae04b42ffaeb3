#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class UIBezierPath;
class UIColor;
class UIImage;
class UIView;

// Image helpers the whole app uses: solid, gradient and cached images,
// cropping that respects the orientation, clamped resizing, tinting, grey and
// inverted copies, the average colour of an area and images from bundled PDF
// files.
//
// Unless said otherwise each function draws into a new image context that is
// not opaque and returns what was drawn; "screen scale" is the main screen's,
// "own scale" the image's. The two caches (navigation-bar backgrounds and unit
// images) are main-thread conveniences: they hold at most
// kQelEnhancedImageCacheLimit images each, dropping the least recently used,
// and are emptied when the application receives a memory warning. Everything
// else keeps no state and may run on any thread.

inline constexpr std::size_t kQelEnhancedImageCacheLimit = 64;

// The size filled with the colour, at screen scale; none for an empty size.
std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size);
// The main screen's width by the height, opaque, at screen scale, filled with
// the colour; an equal colour and height give the same image object while it
// is cached.
std::shared_ptr<UIImage> navigationBarBackgroundImage(const UIColor& color, CGFloat height);
// Opaque, screen scale: a vertical gradient from color1 at the top edge to
// color2 at the bottom edge. The direction does not change the drawing.
std::shared_ptr<UIImage> imageWithGradualColor1(const UIColor& color1, const UIColor& color2, unsigned long direction,
                                                CGSize size);
// A 1 × 1 image of the colour (cached by colour).
std::shared_ptr<UIImage> reusableUnitImageWithColor(const UIColor& color);
// The view's layer tree drawn into its bounds size at screen scale; none for
// no view or a view of zero size.
std::shared_ptr<UIImage> imageWithView(const std::shared_ptr<UIView>& view);
// The image drawn over the background (stretched to the image's size), at
// the image's own scale; none for none.
std::shared_ptr<UIImage> highlightedImageWithHighlightBackgroundImage(const std::shared_ptr<UIImage>& image,
                                                                      const std::shared_ptr<UIImage>& background);
// Page 1 of the bundle's "name.pdf" drawn into the size (at screen scale),
// scaled down to fit with its aspect ratio kept and centred; a transparent
// image of the size when the file is missing or unreadable.
std::shared_ptr<UIImage> imageFromPDF(const std::string& name, CGSize size);
// How imageFromPDF places a page of pageSize points into a picture of size
// points at scale: the size it is drawn at (scaled down to fit with its aspect
// ratio kept, never up) and the pixel size of the bitmap it is drawn into.
struct PDFPagePlacement {
    CGSize drawn;
    CGSize pixels;
};
PDFPagePlacement placementOfPDFPage(CGSize pageSize, CGSize size, CGFloat scale);
// The image redrawn upright (orientation up, scale 1, a bitmap of its size in
// points); the very same object when it is already up; none for none.
std::shared_ptr<UIImage> fixOrientation(const std::shared_ptr<UIImage>& image);

// The part inside rect (points, as the image is shown), cut from the stored
// bitmap, keeping the image's scale and orientation; none when the rectangle
// lies outside.
std::shared_ptr<UIImage> imageAtRect(const UIImage& image, CGRect rect);
// The part of the image inside the path, in an image of the path's bounding
// box at own scale.
std::shared_ptr<UIImage> imageInsideShape(const UIImage& image, const UIBezierPath& path);
// The image stretched over size at scale 2 (whatever the screen).
std::shared_ptr<UIImage> scaleToSize(const UIImage& image, CGSize size);
std::shared_ptr<UIImage> scaleToHalf(const UIImage& image);
// The image stretched over size at screen scale, keeping its rendering mode.
std::shared_ptr<UIImage> scaledToSize(const UIImage& image, CGSize size);
// The image, space points, then other stretched to the image's height, at
// other's scale.
std::shared_ptr<UIImage> mergeHorizontalImage(const UIImage& image, const UIImage& other, CGFloat space = 0);
// A grey copy (0.3 red + 0.59 green + 0.11 blue, alpha kept) at scale 1 whose
// pixel size is the image's size in points, truncated (or the given size).
std::shared_ptr<UIImage> convertToGrayscale(const UIImage& image);
std::shared_ptr<UIImage> convertToGrayscaleWithSize(const UIImage& image, CGSize size);
// Each side's pixel count (size × own scale) lowered to maximum × scale and
// raised to minimum × scale (the minimum wins), drawn at the scale; the aspect
// ratio is not kept. None when a side comes out 0.
std::shared_ptr<UIImage> resizedImageClampedWithMinimumSize(const UIImage& image, CGSize minimumSize,
                                                            CGSize maximumSize, CGFloat scale);
// Fits inside maximum × scale pixels keeping the aspect ratio, never larger
// than the image's own pixels; sides rounded to whole points. None when a side
// comes out 0.
std::shared_ptr<UIImage> resizedAspectImageClampedWithMaximumSize(const UIImage& image, CGSize maximumSize,
                                                                  CGFloat scale);
// The colour in the image's shape, with the image's alpha (own size and scale).
std::shared_ptr<UIImage> imageMaskedWithColor(const UIImage& image, const UIColor& color);
// The image with the colour painted over its shape (source-atop, alpha 1), at
// its own size and scale: the look of a pressed icon or background.
std::shared_ptr<UIImage> highlightedImageWithMaskColor(const UIImage& image, const UIColor& color);
// The image redrawn at its own size and scale (a decoded copy).
std::shared_ptr<UIImage> decodedImage(const UIImage& image);
// The left fraction p of the image's shape, filled orange and shaded toward
// red from the top-left to the bottom-right corner.
std::shared_ptr<UIImage> imageGradientFromOriengeToRedWithPercent(const UIImage& image, CGFloat percent);
// Maps pixel rectangles of the image as shown to rectangles of the stored
// bitmap (row 0 at the top), by the image's orientation; and back.
CGAffineTransform bitmapFromImageTransform(const UIImage& image);
CGRect zun_bitmapRectFromImageRect(const UIImage& image, CGRect rect);
CGRect imageRectFrombitmapRect(const UIImage& image, CGRect rect);
// Each colour component c becomes 1 − c, alpha kept; scale 1, orientation of
// the stored bitmap. None when the pixels do not decode.
std::shared_ptr<UIImage> invertedImage(const UIImage& image);
// The mean of the premultiplied pixels inside rect (points, made integral),
// each component ÷ 255; none for an empty rectangle.
std::shared_ptr<UIColor> averageColorInRect(const UIImage& image, CGRect rect);

// The image with its two left (or right) corners rounded by radius, the rest
// transparent; same size and scale.
std::shared_ptr<UIImage> zun_imageWithLeftCornerRadius(const UIImage& image, CGFloat radius);
std::shared_ptr<UIImage> zun_imageWithRightCornerRadius(const UIImage& image, CGFloat radius);

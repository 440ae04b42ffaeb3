#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class PlatformNinePartImage;

enum class UIImageRenderingMode : long { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
inline constexpr auto UIImageRenderingModeAutomatic = UIImageRenderingMode::Automatic;
inline constexpr auto UIImageRenderingModeAlwaysOriginal = UIImageRenderingMode::AlwaysOriginal;
inline constexpr auto UIImageRenderingModeAlwaysTemplate = UIImageRenderingMode::AlwaysTemplate;

// The eight EXIF orientations in UIKit's order (EXIF 1, 3, 8, 6, 2, 4, 5, 7):
// how the stored bitmap is turned to be shown upright.
enum class UIImageOrientation : long {
    Up = 0,             // as stored
    Down = 1,           // turned 180°
    Left = 2,           // turned 90° counter-clockwise
    Right = 3,          // turned 90° clockwise
    UpMirrored = 4,     // mirrored left to right
    DownMirrored = 5,   // mirrored top to bottom
    LeftMirrored = 6,   // mirrored along the main diagonal (transposed)
    RightMirrored = 7,  // mirrored along the other diagonal
};
inline constexpr auto UIImageOrientationUp = UIImageOrientation::Up;
inline constexpr auto UIImageOrientationDown = UIImageOrientation::Down;
inline constexpr auto UIImageOrientationLeft = UIImageOrientation::Left;
inline constexpr auto UIImageOrientationRight = UIImageOrientation::Right;
inline constexpr auto UIImageOrientationUpMirrored = UIImageOrientation::UpMirrored;
inline constexpr auto UIImageOrientationDownMirrored = UIImageOrientation::DownMirrored;
inline constexpr auto UIImageOrientationLeftMirrored = UIImageOrientation::LeftMirrored;
inline constexpr auto UIImageOrientationRightMirrored = UIImageOrientation::RightMirrored;
UIImageOrientation UIImageOrientationFromEXIF(int exifOrientation);  // Up for values outside 1…8
int UIImageOrientationToEXIF(UIImageOrientation orientation);

enum class UIImageResizingMode : long { Tile = 0, Stretch = 1 };
inline constexpr auto UIImageResizingModeTile = UIImageResizingMode::Tile;
inline constexpr auto UIImageResizingModeStretch = UIImageResizingMode::Stretch;

// An image: PNG, JPEG or GIF bytes (the format and pixel size read from the
// header; a JPEG's EXIF orientation too), a bitmap (CGImage, RGBA pixels,
// drawing), or a blank image of a size. Sizes are in points: pixels divided
// by the scale, turned by the orientation (a 4 × 3 bitmap shown "right" is
// 3 × 4). Pixels are decoded only when asked (pixelData, CGImage, drawing),
// once, from any thread. Images compare by identity; the variants (rendering
// mode, cap insets) are new images that share the bytes and pixels.
class UIImage : public NSObject {
public:
    enum class Format { None, PNG, JPEG, GIF };

    // A blank image of the pixel size (no bytes).
    UIImage(CGSize pixelSize, CGFloat scale);

    // A bundle image by name: "name", "name.png", "dir/name"; without an
    // extension PNG, then JPEG ("jpg", "jpeg"), then GIF are tried; at the
    // screen's scale the "@2x"/"@3x" file is preferred, then the plain one
    // (scale 1). Cached by name, a name that finds no image too; a memory
    // warning empties the cache of the images nobody else holds. None when no
    // readable image exists.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // None when the bytes are no image of a known format.
    static std::shared_ptr<UIImage> imageWithData(const NSData& data, CGFloat scale = 1);
    // The scale comes from an "@2x"/"@3x" suffix of the file name.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // A bitmap image; none for a null bitmap.
    static std::shared_ptr<UIImage> imageWithCGImage(CGImageRef image, CGFloat scale = 1,
                                                     UIImageOrientation orientation = UIImageOrientation::Up);
    // width × height straight-alpha RGBA bytes, rows top to bottom; none when
    // the byte count does not match or a side is 0.
    static std::shared_ptr<UIImage> imageWithRGBAData(std::size_t width, std::size_t height, std::vector<uint8_t> rgba,
                                                      CGFloat scale = 1);

    // In points, as shown (orientation applied).
    CGSize size() const;
    // The stored bitmap's pixel size (orientation not applied).
    CGSize pixelSize() const { return pixelSize_; }
    UIImageOrientation imageOrientation() const { return orientation_; }
    CGFloat scale() const { return scale_; }
    Format format() const { return format_; }
    // The encoded bytes (empty for blank images).
    const NSData& data() const;
    // The bundle name it was loaded under, for descriptions.
    const std::optional<std::string>& name() const { return name_; }

    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
    UIEdgeInsets capInsets() const { return capInsets_; }
    UIImageResizingMode resizingMode() const { return resizingMode_; }
    // Made by resizableImageWithCapInsets or stretchableImage…: drawn into a
    // rectangle of another size, the caps keep their size (shrunk alike
    // when the rectangle is smaller than they are together) and the parts
    // between them are tiled (at the image's size, from the top-left) or
    // stretched by the resizing mode; with no caps the whole image is.
    bool isResizable() const { return resizable_; }
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets, UIImageResizingMode mode) const;
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const;

    // RGBA, 8 bits per channel, rows top to bottom, of the stored bitmap
    // (orientation not applied), decoded on first call (PNG, JPEG, the first
    // frame of a GIF; blank images give transparent pixels). Empty when the
    // bytes do not decode or the image is larger than the cap.
    const std::vector<uint8_t>& pixelData() const;
    // The stored bitmap (null when pixelData is empty).
    CGImageRef CGImage() const;
    // Decodes the image's pixels for display on a background queue, as the
    // device's prepareForDisplay does, then calls completion there with the
    // image: drawing it on the main thread later finds its pixels decoded (a
    // drawing that comes first waits for the decoding under way). Completion
    // may be empty.
    void prepareForDisplay(std::function<void(std::shared_ptr<const UIImage>)> completion = nullptr) const;
    // The same bitmap for a one-off rendering: the decoded one when the image
    // has it, else decoded now and not kept, so a large picture's pixels are
    // freed with the answer (the photo library renders thumbnails this way).
    CGImageRef platformBitmapWithoutKeeping() const;

    // A resizable image drawn by its caps into a rectangle of another size
    // than its own (with a tint, as a template: PlatformNinePartImage), into
    // the current context; false (nothing drawn) for other images and sizes.
    bool platformDrawResizedInRect(CGRect rect, const std::optional<CGColor>& tint = std::nullopt) const;

    // Drawing into the current context (UIGraphicsGetCurrentContext; nothing
    // without one): the image upright with its orientation applied, scaled
    // into the rectangle (a resizable image by its caps: isResizable), in the
    // context's blend mode and alpha or the given ones. The rendering mode
    // does not count here: views tint templates (PlatformDrawImageInRect).
    void drawInRect(CGRect rect) const;
    void drawInRect(CGRect rect, CGBlendMode blendMode, CGFloat alpha) const;
    void drawAtPoint(CGPoint point) const;
    void drawAtPoint(CGPoint point, CGBlendMode blendMode, CGFloat alpha) const;

    // Images with more pixels are not decoded (pixelData stays empty).
    static constexpr double kMaximumDecodedPixels = 64.0 * 1024 * 1024;

    // An animated image: the frames in order, shown over duration seconds. It
    // stands for its first frame (size, scale, pixels, drawing). None without
    // frames or with a null frame.
    static std::shared_ptr<UIImage> animatedImageWithImages(std::vector<std::shared_ptr<UIImage>> images,
                                                            double duration);
    // The bundle images "name0", "name1", … (or from "name1" when "name0" is
    // missing) up to the first missing number, as one animated image; none
    // when neither first image exists.
    static std::shared_ptr<UIImage> animatedImageNamed(const std::string& name, double duration);
    // The frames of an animated image; empty for a still image.
    const std::vector<std::shared_ptr<UIImage>>& images() const { return images_; }
    // Seconds of one pass through the frames; 0 for a still image.
    double duration() const { return duration_; }

protected:
    // A new image sharing other's bytes and pixels (no copy), for images that
    // carry more than their pixels.
    struct SharingTag {};
    UIImage(SharingTag, const UIImage& other);

private:
    struct Source;
    std::shared_ptr<UIImage> variant() const;
    // The nine parts of a resizable image, cut from the upright bitmap once.
    const PlatformNinePartImage& nineParts(const CGImageRef& upright) const;
    // The bitmap decoded from the source now (none when it does not decode).
    CGImageRef decodedBitmap() const;
    UIImage(std::shared_ptr<Source> source, CGFloat scale);

    std::shared_ptr<Source> source_;
    CGSize pixelSize_;
    CGFloat scale_;
    Format format_ = Format::None;
    std::optional<std::string> name_;
    UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
    UIEdgeInsets capInsets_ = UIEdgeInsetsZero;
    UIImageResizingMode resizingMode_ = UIImageResizingMode::Tile;
    bool resizable_ = false;
    mutable std::once_flag partsOnce_;
    mutable std::shared_ptr<const PlatformNinePartImage> parts_;
    UIImageOrientation orientation_ = UIImageOrientation::Up;
    std::vector<std::shared_ptr<UIImage>> images_;
    double duration_ = 0;
};

// JPEG bytes at quality 0…1 (an orientation other than Up is written as
// EXIF); PNG bytes (the stored bitmap, orientation dropped, as the device
// does). Nothing for a null image or one whose pixels do not decode.
std::optional<NSData> UIImageJPEGRepresentation(const std::shared_ptr<const UIImage>& image, CGFloat quality);
std::optional<NSData> UIImagePNGRepresentation(const std::shared_ptr<const UIImage>& image);

// How views draw images (image views, buttons, bars, segmented controls):
// a template image (rendering mode AlwaysTemplate, or Automatic where the
// view takes images as templates: bar items, system buttons, segments) is
// drawn as its shape in the tint colour, its alpha kept and its colours
// dropped; any other image, or a template without a tint, as drawInRect
// draws it. Into the current context.
bool PlatformImageIsTemplate(const UIImage& image, bool automaticIsTemplate);
void PlatformDrawImageInRect(const UIImage& image, CGRect rect, const std::shared_ptr<UIColor>& tint,
                             bool automaticIsTemplate);

// The stored bitmap turned by the orientation (the pixels as shown).
CGImageRef PlatformImageApplyingOrientation(const CGImageRef& image, UIImageOrientation orientation);

// The format and pixel size in the bytes' header, if they are PNG, JPEG or GIF.
struct PlatformImageHeader {
    UIImage::Format format = UIImage::Format::None;
    CGSize pixelSize = CGSizeZero;
};
std::optional<PlatformImageHeader> PlatformReadImageHeader(const NSData& data);

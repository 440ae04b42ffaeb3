#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

enum class UIImageRenderingMode : long { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
inline constexpr auto UIImageRenderingModeAutomatic = UIImageRenderingMode::Automatic;
inline constexpr auto UIImageRenderingModeAlwaysOriginal = UIImageRenderingMode::AlwaysOriginal;
inline constexpr auto UIImageRenderingModeAlwaysTemplate = UIImageRenderingMode::AlwaysTemplate;

enum class UIImageResizingMode : long { Tile = 0, Stretch = 1 };
inline constexpr auto UIImageResizingModeTile = UIImageResizingMode::Tile;
inline constexpr auto UIImageResizingModeStretch = UIImageResizingMode::Stretch;

// An image: PNG, JPEG or GIF bytes (the format and pixel size read from the
// header), or a blank image of a size. Sizes are in points: pixels divided by
// the scale. Pixels are decoded only when asked (pixelData). Images compare
// by identity; the variants (rendering mode, cap insets) are new images that
// share the bytes.
class UIImage : public NSObject {
public:
    enum class Format { None, PNG, JPEG, GIF };

    // A blank image of the pixel size (no bytes).
    UIImage(CGSize pixelSize, CGFloat scale);

    // A bundle image by name: "name", "name.png", "dir/name"; without an
    // extension PNG, then JPEG ("jpg", "jpeg"), then GIF are tried; at the
    // screen's scale the "@2x"/"@3x" file is preferred, then the plain one
    // (scale 1). Cached by name. None when no readable image exists.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // None when the bytes are no image of a known format.
    static std::shared_ptr<UIImage> imageWithData(const NSData& data, CGFloat scale = 1);
    // The scale comes from an "@2x"/"@3x" suffix of the file name.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);

    CGSize size() const;
    CGSize pixelSize() const { return pixelSize_; }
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
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets, UIImageResizingMode mode) const;
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const;

    // RGBA, 8 bits per channel, rows top to bottom, decoded on first call
    // (PNG and JPEG; GIF and blank images give transparent pixels). Empty
    // when the bytes do not decode.
    const std::vector<uint8_t>& pixelData() const;

    // Images with more pixels are not decoded (pixelData stays empty).
    static constexpr double kMaximumDecodedPixels = 64.0 * 1024 * 1024;

private:
    struct Source;
    std::shared_ptr<UIImage> variant() const;
    UIImage(std::shared_ptr<Source> source, CGFloat scale);

    std::shared_ptr<Source> source_;
    CGSize pixelSize_;
    CGFloat scale_;
    Format format_ = Format::None;
    std::optional<std::string> name_;
    UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
    UIEdgeInsets capInsets_ = UIEdgeInsetsZero;
    UIImageResizingMode resizingMode_ = UIImageResizingMode::Tile;
};

// The format and pixel size in the bytes' header, if they are PNG, JPEG or GIF.
struct PlatformImageHeader {
    UIImage::Format format = UIImage::Format::None;
    CGSize pixelSize = CGSizeZero;
};
std::optional<PlatformImageHeader> PlatformReadImageHeader(const NSData& data);

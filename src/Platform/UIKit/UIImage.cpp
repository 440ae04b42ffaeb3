#include "Platform/UIKit/UIImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Platform/CoreGraphics/CGImageCrop.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/PlatformNinePartImage.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIGraphics.h"

struct UIImage::Source {
    NSData bytes;
    std::once_flag decodeOnce;
    CGImageRef image;                  // set at creation for bitmap images, else decoded once
    std::atomic<bool> decoded{false};  // image is final (decoded, or found undecodable)
};

namespace {

uint32_t bigEndian32(const NSData& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

std::optional<PlatformImageHeader> readJPEGHeader(const NSData& d) {
    size_t at = 2;
    while (at + 4 <= d.size()) {
        if (d[at] != 0xFF) return std::nullopt;
        uint8_t marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        size_t length = (size_t(d[at + 2]) << 8) | d[at + 3];
        if (length < 2) return std::nullopt;
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > d.size()) return std::nullopt;
            CGFloat height = (size_t(d[at + 5]) << 8) | d[at + 6];
            CGFloat width = (size_t(d[at + 7]) << 8) | d[at + 8];
            if (width <= 0 || height <= 0) return std::nullopt;
            return PlatformImageHeader{UIImage::Format::JPEG, CGSizeMake(width, height)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

bool imageOrientationSwapsSides(UIImageOrientation o) {
    return o == UIImageOrientation::Left || o == UIImageOrientation::Right || o == UIImageOrientation::LeftMirrored ||
           o == UIImageOrientation::RightMirrored;
}

// Every name asked for, with its answer (null for a name that finds
// nothing, kept for good: the bundle does not change). As the system's cache
// of named images does, a memory warning lets go of the images nobody else
// holds (with their decoded pixels); asked for again, such a name reads its
// file again. An image still in use stays the answer.
std::unordered_map<std::string, std::shared_ptr<UIImage>>& namedCache() {
    static std::unordered_map<std::string, std::shared_ptr<UIImage>> cache;
    static const auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [](const NSNotification&) {
            std::erase_if(cache, [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
        });
    (void)observer;
    return cache;
}

CGFloat scaleOfFileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
    return 1;
}

}  // namespace

std::optional<PlatformImageHeader> PlatformReadImageHeader(const NSData& d) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() >= 24 && std::memcmp(d.data(), png, 8) == 0 && std::memcmp(d.data() + 12, "IHDR", 4) == 0) {
        CGFloat width = bigEndian32(d, 16), height = bigEndian32(d, 20);
        if (width <= 0 || height <= 0) return std::nullopt;
        return PlatformImageHeader{UIImage::Format::PNG, CGSizeMake(width, height)};
    }
    if (d.size() >= 10 && (std::memcmp(d.data(), "GIF87a", 6) == 0 || std::memcmp(d.data(), "GIF89a", 6) == 0)) {
        CGFloat width = d[6] | (d[7] << 8), height = d[8] | (d[9] << 8);
        if (width <= 0 || height <= 0) return std::nullopt;
        return PlatformImageHeader{UIImage::Format::GIF, CGSizeMake(width, height)};
    }
    if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) return readJPEGHeader(d);
    return std::nullopt;
}

UIImage::UIImage(CGSize pixelSize, CGFloat scale)
    : source_(std::make_shared<Source>()), pixelSize_(pixelSize), scale_(scale > 0 ? scale : 1) {}

UIImage::UIImage(std::shared_ptr<Source> source, CGFloat scale) : source_(std::move(source)), scale_(scale) {}

std::shared_ptr<UIImage> UIImage::imageWithData(const NSData& data, CGFloat scale) {
    auto header = PlatformReadImageHeader(data);
    if (!header) return nullptr;
    auto source = std::make_shared<Source>();
    source->bytes = data;
    auto image = std::shared_ptr<UIImage>(new UIImage(source, scale > 0 ? scale : 1));
    image->pixelSize_ = header->pixelSize;
    image->format_ = header->format;
    if (header->format == Format::JPEG)
        image->orientation_ = UIImageOrientationFromEXIF(PlatformImageCodec::jpegOrientation(data));
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    auto bytes = PlatformFileIO::read(path);
    if (!bytes) return nullptr;
    return imageWithData(NSData(bytes->begin(), bytes->end()), scaleOfFileName(path));
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& cache = namedCache();
    if (auto found = cache.find(name); found != cache.end()) return found->second;

    std::string subdirectory, base = name, type;
    if (auto slash = base.find_last_of('/'); slash != std::string::npos) {
        subdirectory = base.substr(0, slash);
        base = base.substr(slash + 1);
    }
    if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) {
        type = base.substr(dot + 1);
        base = base.substr(0, dot);
    }
    std::vector<std::string> types =
        type.empty() ? std::vector<std::string>{"png", "jpg", "jpeg", "gif"} : std::vector<std::string>{type};
    long screenScale = static_cast<long>(PlatformDevice::screenScale());
    std::vector<std::string> suffixes;
    for (long s = std::max(1L, screenScale); s >= 2; --s) suffixes.push_back("@" + std::to_string(s) + "x");
    suffixes.push_back("");
    if (screenScale < 2) suffixes.push_back("@2x");

    auto bundle = NSBundle::mainBundle();
    for (const auto& suffix : suffixes) {
        for (const auto& t : types) {
            auto path = bundle->pathForResource(base + suffix, t, subdirectory);
            if (!path) continue;
            if (auto image = imageWithContentsOfFile(*path)) {
                image->name_ = name;
                cache[name] = image;
                return image;
            }
        }
    }
    // The bundle is read-only: a name that finds nothing now never will, and
    // lists ask again for every row.
    cache[name] = nullptr;
    return nullptr;
}

std::shared_ptr<UIImage> UIImage::variant() const {
    auto copy = std::shared_ptr<UIImage>(new UIImage(source_, scale_));
    copy->pixelSize_ = pixelSize_;
    copy->format_ = format_;
    copy->name_ = name_;
    copy->renderingMode_ = renderingMode_;
    copy->capInsets_ = capInsets_;
    copy->resizingMode_ = resizingMode_;
    copy->resizable_ = resizable_;
    copy->orientation_ = orientation_;
    copy->images_ = images_;
    copy->duration_ = duration_;
    return copy;
}

CGSize UIImage::size() const {
    if (imageOrientationSwapsSides(orientation_))
        return CGSizeMake(pixelSize_.height / scale_, pixelSize_.width / scale_);
    return CGSizeMake(pixelSize_.width / scale_, pixelSize_.height / scale_);
}

const NSData& UIImage::data() const {
    return source_->bytes;
}

std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    auto copy = variant();
    copy->renderingMode_ = mode;
    return copy;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const {
    return resizableImageWithCapInsets(insets, UIImageResizingMode::Tile);
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets, UIImageResizingMode mode) const {
    auto copy = variant();
    copy->capInsets_ = insets;
    copy->resizingMode_ = mode;
    copy->resizable_ = true;
    return copy;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const {
    // The right and bottom caps take what is left after a one-point middle.
    CGSize s = size();
    CGFloat right = leftCapWidth > 0 ? std::max<CGFloat>(0, s.width - leftCapWidth - 1) : 0;
    CGFloat bottom = topCapHeight > 0 ? std::max<CGFloat>(0, s.height - topCapHeight - 1) : 0;
    return resizableImageWithCapInsets(UIEdgeInsetsMake(topCapHeight, leftCapWidth, bottom, right),
                                       UIImageResizingMode::Stretch);
}

CGImageRef UIImage::decodedBitmap() const {
    // Headers can claim any size: refuse to decode absurd ones.
    if (pixelSize_.width * pixelSize_.height > kMaximumDecodedPixels) return nullptr;
    switch (format_) {
        case Format::PNG:
        case Format::JPEG:
        case Format::GIF: {
            auto image = PlatformImageCodec::decode(source_->bytes);
            // The header and the decoder must agree on the size.
            if (image && CGFloat(image->width()) == pixelSize_.width && CGFloat(image->height()) == pixelSize_.height)
                return image;
            return nullptr;
        }
        case Format::None:
            return ::CGImage::create(size_t(pixelSize_.width), size_t(pixelSize_.height),
                                     std::vector<uint8_t>(size_t(pixelSize_.width) * size_t(pixelSize_.height) * 4));
    }
    return nullptr;
}

CGImageRef UIImage::CGImage() const {
    std::call_once(source_->decodeOnce, [this] {
        if (!source_->image) source_->image = decodedBitmap();
        source_->decoded.store(true, std::memory_order_release);
    });
    return source_->image;
}

void UIImage::prepareForDisplay(std::function<void(std::shared_ptr<const UIImage>)> completion) const {
    auto image = self<UIImage>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [image, completion = std::move(completion)] {
                       image->CGImage();
                       if (completion) completion(image);
                   });
}

CGImageRef UIImage::platformBitmapWithoutKeeping() const {
    if (source_->decoded.load(std::memory_order_acquire)) return source_->image;
    return decodedBitmap();
}

const std::vector<uint8_t>& UIImage::pixelData() const {
    static const std::vector<uint8_t> kNoPixels;
    auto image = CGImage();
    return image ? image->rgba() : kNoPixels;
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(CGImageRef image, CGFloat scale, UIImageOrientation orientation) {
    if (!image) return nullptr;
    auto source = std::make_shared<Source>();
    CGSize pixelSize = CGSizeMake(CGFloat(image->width()), CGFloat(image->height()));
    source->image = std::move(image);
    source->decoded.store(true, std::memory_order_relaxed);  // published with the source
    auto result = std::shared_ptr<UIImage>(new UIImage(source, scale > 0 ? scale : 1));
    result->pixelSize_ = pixelSize;
    result->orientation_ = orientation;
    return result;
}

std::shared_ptr<UIImage> UIImage::imageWithRGBAData(size_t width, size_t height, std::vector<uint8_t> rgba,
                                                    CGFloat scale) {
    return imageWithCGImage(::CGImage::create(width, height, std::move(rgba)), scale);
}

const PlatformNinePartImage& UIImage::nineParts(const CGImageRef& upright) const {
    std::call_once(partsOnce_, [&] {
        parts_ = std::make_shared<const PlatformNinePartImage>(upright, scale_, capInsets_, resizingMode_);
    });
    return *parts_;
}

bool UIImage::platformDrawResizedInRect(CGRect rect, const std::optional<CGColor>& tint) const {
    if (!resizable_) return false;
    rect = CGRectStandardize(rect);
    if (CGSizeEqualToSize(rect.size, size())) return false;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return true;
    auto image = PlatformImageApplyingOrientation(CGImage(), orientation_);
    if (image) nineParts(image).draw(context, rect, tint);
    return true;
}

void UIImage::drawInRect(CGRect rect) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    auto image = PlatformImageApplyingOrientation(CGImage(), orientation_);
    if (!image) return;
    rect = CGRectStandardize(rect);
    if (resizable_ && !CGSizeEqualToSize(rect.size, size())) {
        nineParts(image).draw(context, rect);
        return;
    }
    // The context's y axis points down: flip so the image lands upright.
    CGContextDrawImageUpright(context, rect, image);
}

void UIImage::drawInRect(CGRect rect, CGBlendMode blendMode, CGFloat alpha) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, blendMode);
    CGContextSetAlpha(context, alpha);
    drawInRect(rect);
    CGContextRestoreGState(context);
}

void UIImage::drawAtPoint(CGPoint point) const {
    drawInRect(CGRect{point, size()});
}

void UIImage::drawAtPoint(CGPoint point, CGBlendMode blendMode, CGFloat alpha) const {
    drawInRect(CGRect{point, size()}, blendMode, alpha);
}

bool PlatformImageIsTemplate(const UIImage& image, bool automaticIsTemplate) {
    return image.renderingMode() == UIImageRenderingMode::AlwaysTemplate ||
           (automaticIsTemplate && image.renderingMode() == UIImageRenderingMode::Automatic);
}

void PlatformDrawImageInRect(const UIImage& image, CGRect rect, const std::shared_ptr<UIColor>& tint,
                             bool automaticIsTemplate) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    if (!tint || !PlatformImageIsTemplate(image, automaticIsTemplate)) {
        image.drawInRect(rect);
        return;
    }
    // A resizable image tints its parts (PlatformNinePartImage); others are
    // drawn alone and filled with the tint where they left ink.
    if (image.platformDrawResizedInRect(rect, tint->CGColor())) return;
    rect = CGRectStandardize(rect);
    PlatformDrawTintedInLayer(context, rect, tint->CGColor(), [&] { image.drawInRect(rect); });
}

UIImageOrientation UIImageOrientationFromEXIF(int exif) {
    switch (exif) {
        case 2:
            return UIImageOrientation::UpMirrored;
        case 3:
            return UIImageOrientation::Down;
        case 4:
            return UIImageOrientation::DownMirrored;
        case 5:
            return UIImageOrientation::LeftMirrored;
        case 6:
            return UIImageOrientation::Right;
        case 7:
            return UIImageOrientation::RightMirrored;
        case 8:
            return UIImageOrientation::Left;
        default:
            return UIImageOrientation::Up;
    }
}

int UIImageOrientationToEXIF(UIImageOrientation orientation) {
    static const int exif[] = {1, 3, 8, 6, 2, 4, 5, 7};
    auto i = static_cast<size_t>(orientation);
    return i < 8 ? exif[i] : 1;
}

CGImageRef PlatformImageApplyingOrientation(const CGImageRef& image, UIImageOrientation orientation) {
    if (!image || orientation == UIImageOrientation::Up) return image;
    const size_t w = image->width(), h = image->height();
    const bool swap = imageOrientationSwapsSides(orientation);
    const size_t outW = swap ? h : w, outH = swap ? w : h;
    std::vector<uint8_t> out(outW * outH * 4);
    const auto& in = image->rgba();
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            size_t ox = x, oy = y;
            switch (orientation) {
                case UIImageOrientation::Up:
                    break;
                case UIImageOrientation::UpMirrored:
                    ox = w - 1 - x;
                    break;
                case UIImageOrientation::Down:
                    ox = w - 1 - x, oy = h - 1 - y;
                    break;
                case UIImageOrientation::DownMirrored:
                    oy = h - 1 - y;
                    break;
                case UIImageOrientation::Right:
                    ox = h - 1 - y, oy = x;
                    break;
                case UIImageOrientation::Left:
                    ox = y, oy = w - 1 - x;
                    break;
                case UIImageOrientation::LeftMirrored:
                    ox = y, oy = x;
                    break;
                case UIImageOrientation::RightMirrored:
                    ox = h - 1 - y, oy = w - 1 - x;
                    break;
            }
            std::memcpy(&out[(oy * outW + ox) * 4], &in[(y * w + x) * 4], 4);
        }
    }
    return ::CGImage::create(outW, outH, std::move(out), image->hasAlpha());
}

std::optional<NSData> UIImageJPEGRepresentation(const std::shared_ptr<const UIImage>& image, CGFloat quality) {
    if (!image) return std::nullopt;
    auto bitmap = image->CGImage();
    if (!bitmap) return std::nullopt;
    return PlatformImageCodec::encodeJPEG(bitmap.get(), quality, UIImageOrientationToEXIF(image->imageOrientation()));
}

std::optional<NSData> UIImagePNGRepresentation(const std::shared_ptr<const UIImage>& image) {
    if (!image) return std::nullopt;
    auto bitmap = image->CGImage();
    if (!bitmap) return std::nullopt;
    return PlatformImageCodec::encodePNG(bitmap.get());
}

UIImage::UIImage(SharingTag, const UIImage& other)
    : source_(other.source_),
      pixelSize_(other.pixelSize_),
      scale_(other.scale_),
      format_(other.format_),
      name_(other.name_),
      renderingMode_(other.renderingMode_),
      capInsets_(other.capInsets_),
      resizingMode_(other.resizingMode_),
      resizable_(other.resizable_),
      orientation_(other.orientation_) {}

std::shared_ptr<UIImage> UIImage::animatedImageWithImages(std::vector<std::shared_ptr<UIImage>> images,
                                                          double duration) {
    if (images.empty()) return nullptr;
    for (const auto& image : images) {
        if (!image) return nullptr;
    }
    auto animated = images.front()->variant();
    animated->images_ = std::move(images);
    animated->duration_ = duration;
    return animated;
}

std::shared_ptr<UIImage> UIImage::animatedImageNamed(const std::string& name, double duration) {
    // The device stops at the first gap; a thousand frames is far beyond any animation.
    constexpr int kMaximumFrames = 1024;
    std::vector<std::shared_ptr<UIImage>> frames;
    int number = imageNamed(name + "0") ? 0 : 1;
    for (; number < kMaximumFrames; ++number) {
        auto frame = imageNamed(name + std::to_string(number));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return animatedImageWithImages(std::move(frames), duration);
}

// UIColor's pattern colours come from UIKit, which knows images.
std::shared_ptr<UIColor> UIColor::colorWithPatternImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    auto pixels = PlatformImageApplyingOrientation(image->CGImage(), image->imageOrientation());
    return platformPatternColor(image, std::move(pixels), image->scale(), 1);
}

#include "Platform/UIKit/UIImage.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <map>
#include <mutex>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformFileIO.h"

struct UIImage::Source {
    NSData bytes;
    std::once_flag decodeOnce;
    std::vector<uint8_t> pixels;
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

std::vector<uint8_t> decodePNG(const NSData& bytes, CGSize size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (image.width != size.width || image.height != size.height ||
        !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

std::vector<uint8_t> decodeJPEG(const NSData& bytes, CGSize size) {
    jpeg_decompress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JPEGError*>(common->err)->jump, 1);
    };
    error.manager.output_message = [](j_common_ptr) {};
    std::vector<uint8_t> pixels;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != size.width || info.output_height != size.height) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    size_t stride = size_t(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

std::map<std::string, std::shared_ptr<UIImage>>& namedCache() {
    static std::map<std::string, std::shared_ptr<UIImage>> cache;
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
    return copy;
}

CGSize UIImage::size() const {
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

const std::vector<uint8_t>& UIImage::pixelData() const {
    std::call_once(source_->decodeOnce, [this] {
        // Headers can claim any size: refuse to decode absurd ones.
        if (pixelSize_.width * pixelSize_.height > kMaximumDecodedPixels) return;
        switch (format_) {
            case Format::PNG:
                source_->pixels = decodePNG(source_->bytes, pixelSize_);
                break;
            case Format::JPEG:
                source_->pixels = decodeJPEG(source_->bytes, pixelSize_);
                break;
            case Format::GIF:
            case Format::None:
                source_->pixels.assign(size_t(pixelSize_.width) * size_t(pixelSize_.height) * 4, 0);
                break;
        }
    });
    return source_->pixels;
}

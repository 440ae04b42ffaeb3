// What a screen or a view draws, read back pixel by pixel: for the tests that
// check a colour is on screen where it belongs (a tile's fill, a box behind a
// text, an icon's tint).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"

class PictureInk {
public:
    using Pixel = std::array<std::uint8_t, 4>;  // RGBA

    // The window as the device's screenshot shows it.
    static PictureInk ofWindow(const std::shared_ptr<UIView>& window) {
        return PictureInk(PlatformScreenPictureOfWindow(window));
    }
    // The view drawn over a white page at scale 2.
    static PictureInk ofView(const std::shared_ptr<UIView>& view) {
        UIGraphicsBeginImageContextWithOptions(view->bounds().size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(view->bounds());
        drawViewHierarchyInRect(view, view->bounds(), true);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return PictureInk(image);
    }

    bool valid() const { return image_ && !image_->pixelData().empty(); }
    // The picture itself (null when none could be taken).
    const std::shared_ptr<UIImage>& image() const { return image_; }

    // The pixel under a point (in points).
    Pixel at(CGPoint point) const {
        const auto x = std::min(width_ - 1, static_cast<std::size_t>(std::max(0.0, std::floor(point.x * scale_))));
        const auto y = std::min(height_ - 1, static_cast<std::size_t>(std::max(0.0, std::floor(point.y * scale_))));
        const auto* p = image_->pixelData().data() + (y * width_ + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // How many pixels inside a rectangle of points match.
    std::size_t countIn(CGRect points, const std::function<bool(const Pixel&)>& matches) const {
        return image_ ? countIn(*image_, points, matches) : 0;
    }
    // The same for any picture: the one walk over a region of pixels that the
    // picture tests share (DrawnPicture's ink counts too).
    static std::size_t countIn(const UIImage& image, CGRect points, const std::function<bool(const Pixel&)>& matches) {
        const CGFloat scale = image.scale();
        const auto& data = image.pixelData();
        const auto width = static_cast<std::size_t>(image.pixelSize().width);
        const auto height = static_cast<std::size_t>(image.pixelSize().height);
        const auto edge = [scale](CGFloat at, bool up) {
            const CGFloat pixels = up ? std::ceil(at * scale) : std::floor(at * scale);
            return static_cast<std::size_t>(std::max<CGFloat>(0, pixels));
        };
        const std::size_t x0 = edge(points.origin.x, false), y0 = edge(points.origin.y, false);
        const std::size_t x1 = std::min(width, edge(CGRectGetMaxX(points), true));
        const std::size_t y1 = std::min(height, edge(CGRectGetMaxY(points), true));
        std::size_t count = 0;
        for (std::size_t y = y0; y < y1; ++y) {
            for (std::size_t x = x0; x < x1; ++x) {
                const auto* p = data.data() + (y * width + x) * 4;
                count += matches(Pixel{p[0], p[1], p[2], p[3]});
            }
        }
        return count;
    }
    std::size_t pixelsIn(CGRect points) const {
        return countIn(points, [](const Pixel&) { return true; });
    }

    // A pixel within tolerance of an opaque colour (each channel, 0…255).
    static std::function<bool(const Pixel&)> near(const UIColor& color, int tolerance = 3) {
        CGFloat r = 0, g = 0, b = 0, a = 0;
        color.getRed(&r, &g, &b, &a);
        const std::array<int, 3> want{static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
                                      static_cast<int>(std::lround(b * 255))};
        return [want, tolerance](const Pixel& p) {
            for (int i = 0; i < 3; ++i)
                if (std::abs(static_cast<int>(p[i]) - want[i]) > tolerance) return false;
            return true;
        };
    }
    // A pixel darker than light grey in some channel (ink on a white page).
    static bool ink(const Pixel& p) { return p[0] < 200 || p[1] < 200 || p[2] < 200; }

private:
    explicit PictureInk(std::shared_ptr<UIImage> image) : image_(std::move(image)) {
        if (!image_) return;
        width_ = static_cast<std::size_t>(image_->pixelSize().width);
        height_ = static_cast<std::size_t>(image_->pixelSize().height);
        scale_ = image_->scale();
    }

    std::shared_ptr<UIImage> image_;
    std::size_t width_ = 0, height_ = 0;
    CGFloat scale_ = 1;
};

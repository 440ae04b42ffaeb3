/*
 * Builds test images from raw RGBA bytes, captures views in a grey window and counts the pixels of
 * a colour. drawnPictureOf yields a picture that drawnPixelsOfInk can search, and drawnPNGFileURL
 * puts an image on disk for code that loads it by URL.
 */
#include "DrawnPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "PictureInk.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"

std::shared_ptr<UIColor> drawnColor(DrawnInk ink, double alpha) {
    return UIColor::colorWithRed(ink.red / 255.0, ink.green / 255.0, ink.blue / 255.0, alpha);
}

std::shared_ptr<UIImage> drawnSolidImage(std::size_t width, std::size_t height, DrawnInk ink, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(width * height * 4);
    for (std::size_t i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(),
                    {std::uint8_t(ink.red), std::uint8_t(ink.green), std::uint8_t(ink.blue), std::uint8_t(alpha)});
    }
    return UIImage::imageWithRGBAData(width, height, std::move(rgba));
}

std::string drawnPNGFileURL(const std::string& name, const std::shared_ptr<UIImage>& image) {
    const std::filesystem::path folder = NSTemporaryDirectory();
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    const auto png = UIImagePNGRepresentation(image);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // URL is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    return "file://" + path.string();
}

std::shared_ptr<UIImage> drawnPictureOf(const std::shared_ptr<UIView>& view, CGSize size) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, size.width, size.height));
    window->setBackgroundColor(drawnColor(kDrawnGrey));
    window->addSubview(view);
    window->makeKeyAndVisible();
    auto picture = PlatformScreenPictureOfWindow(window);
    // Detached only after the capture; the view then no longer belongs to this window and the
    // caller can place it in another.
    view->removeFromSuperview();
    return picture;
}

std::size_t drawnPixelsOfInk(const UIImage& picture, CGRect region, DrawnInk ink, int tolerance) {
    // Every channel must pass on its own: for kDrawnYellow with tolerance 40, green has to be at
    // least 180, so pure red (green 0) is not counted.
    return PictureInk::countIn(picture, region, [ink, tolerance](const PictureInk::Pixel& p) {
        return std::abs(p[0] - ink.red) <= tolerance && std::abs(p[1] - ink.green) <= tolerance &&
               std::abs(p[2] - ink.blue) <= tolerance;
    });
}

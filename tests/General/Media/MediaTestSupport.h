#pragma once
#include <cstdint>
#include <vector>

#include "FakeHTTPServer.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/UIImage.h"

// A PNG of width × height pixels of one grey level.
inline NSData mediaTestPNG(std::size_t width, std::size_t height, std::uint8_t grey = 120) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {grey, grey, grey, 255});
    return *PlatformImageCodec::encodePNG(CGImage::create(width, height, std::move(rgba), false).get());
}

inline std::shared_ptr<UIImage> mediaTestImage(std::size_t width, std::size_t height) {
    return UIImage::imageWithData(mediaTestPNG(width, height));
}

inline FakeHTTPAnswer mediaTestAnswer(NSData body) {
    FakeHTTPAnswer answer;
    answer.body = std::move(body);
    answer.headers.emplace_back("Content-Type", "image/png");
    return answer;
}

#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "FakeHTTPServer.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/UIImage.h"

// A PNG of width × height pixels of one colour (alpha as given).
inline NSData imageCacheTestPNG(std::size_t width, std::size_t height, std::uint8_t red, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 0, 0, alpha});
    return *PlatformImageCodec::encodePNG(CGImage::create(width, height, std::move(rgba), alpha != 255).get());
}

inline FakeHTTPAnswer imageCacheTestAnswer(NSData body) {
    FakeHTTPAnswer answer;
    answer.body = std::move(body);
    answer.headers.emplace_back("Content-Type", "image/png");
    return answer;
}

// Counts requests in flight on the server and remembers the most at once.
struct InFlightCounter {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    FakeHTTPServer::Handler handler(NSData body, double seconds) {
        return [this, body, seconds](const FakeHTTPRequest&) {
            int current = ++now;
            int seen = most.load();
            while (current > seen && !most.compare_exchange_weak(seen, current)) {
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            --now;
            FakeHTTPAnswer answer;
            answer.body = body;
            answer.headers.emplace_back("Content-Type", "image/png");
            return answer;
        };
    }
};

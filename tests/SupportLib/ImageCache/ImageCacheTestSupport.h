#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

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
// Between hold() and release() the requests it answers wait on the server,
// unanswered, so a test sees them under way whatever the machine's speed.
// Declared after the server, so that it lets them go before the server stops.
struct InFlightCounter {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    ~InFlightCounter() { release(); }
    void hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    FakeHTTPServer::Handler handler(NSData body) {
        return [this, body](const FakeHTTPRequest&) {
            int current = ++now;
            int seen = most.load();
            while (current > seen && !most.compare_exchange_weak(seen, current)) {
            }
            {
                std::unique_lock lock(mutex);
                released.wait(lock, [this] { return !held; });
            }
            --now;
            FakeHTTPAnswer answer;
            answer.body = body;
            answer.headers.emplace_back("Content-Type", "image/png");
            return answer;
        };
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

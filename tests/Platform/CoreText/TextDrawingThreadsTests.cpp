// Text beyond the face drawn on several threads at once: the fallback fonts
// and the shaping plugin are found on first use from whichever thread asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

TEST(TextDrawingThreads, ShapedAndFallbackTextDrawsTheSameOnManyThreadsAtOnce) {
    auto shadow = std::make_shared<NSShadow>();
    shadow->setShadowColor(UIColor::redColor());
    shadow->setShadowOffset(CGSizeMake(1, 1));
    shadow->setShadowBlurRadius(1);
    auto text = std::make_shared<NSMutableAttributedString>(
        "\u0645\u0631\u062D\u0628\u0627 \U0001F600 \U0001F468\u200D\U0001F469\u200D\U0001F467 \u05E9\u05DC\u05D5\u05DD",
        NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(17)},
                              {NSForegroundColorAttributeName, UIColor::blackColor()}});
    text->addAttribute(NSShadowAttributeName, shadow, NSRange{0, 5});
    PlatformTextContainer container;
    container.size.width = 300;
    const PlatformTextLayout layout(*text, container);
    constexpr int kThreads = 4;
    std::vector<std::vector<std::uint8_t>> pictures(kThreads);
    std::vector<int> changed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                auto context = CGContext::createImageContext(CGSizeMake(300, 30), 2, false);
                PlatformTextDrawing::drawLayout(context, layout, *text, CGPointMake(0, 3));
                auto pixels = context->makeImage()->rgba();
                if (round == 0)
                    pictures[std::size_t(t)] = std::move(pixels);
                else
                    changed[std::size_t(t)] += pixels != pictures[std::size_t(t)];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(changed, std::vector<int>(kThreads, 0));
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(pictures[std::size_t(t)], pictures[0]) << "thread " << t;
    EXPECT_GT(std::count_if(pictures[0].begin(), pictures[0].end(), [](std::uint8_t v) { return v > 0; }), 1000);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "General/Controls/ZUNViewCountView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"
#include "Support/Cache/KeyValueMemoryCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

// A picture whose left and right halves have their own grey.
std::shared_ptr<UIImage> halves(std::uint8_t left, std::uint8_t right, std::size_t width = 100,
                                std::size_t height = 40) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t grey = x < width / 2 ? left : right;
            rgba.insert(rgba.end(), {grey, grey, grey, 255});
        }
    }
    return UIImage::imageWithRGBAData(width, height, std::move(rgba));
}

// A title banner in a window, with a view count, and pictures put in the image
// cache's memory under their URLs (so a banner loads without a network).
class EntryBanner : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(banner);
        banner->setViewCount(1234);
        window->layoutIfNeeded();
    }
    static std::string put(const std::string& name, const std::shared_ptr<UIImage>& picture) {
        const std::string url = "https://img.example.com/" + name + ".jpeg";
        ZUNImageCache::sharedImageCache()->storeImage(
            picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(url)));
        return url;
    }
    // Lets the load, the layout and the averaging run.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            runUntilIdle();
            window->layoutIfNeeded();
            runUntilIdle();
            advance(0.5);
        }
    }
    std::shared_ptr<UIColor> countColor() const { return banner->viewCountView()->color(); }
    // The averaging runs on a global queue: waits for its colour.
    bool waitForCountColor() {
        return runUntil([&] { return countColor() != nullptr; }, 10);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<ZUNTitleEntryBannerView> banner =
        std::make_shared<ZUNTitleEntryBannerView>(CGRectMake(0, 0, 375, 150));
};

// The count is written in black over a light picture and in white over a dark
// one, judged by the part of the picture under the count (top right), not by
// the whole picture; a dimmed banner keeps the default colour.
TEST_F(EntryBanner, CountColourFollowsThePictureUnderTheCount) {
    struct Case {
        const char* name;
        std::uint8_t left, right;
        bool dimmed;
        std::optional<CGFloat> white;  // none: the default colour
    };
    const Case cases[] = {
        {"light picture", 235, 235, false, 0},
        {"dark picture", 20, 20, false, 1},
        {"dark left, light under the count", 20, 235, false, 0},
        {"light left, dark under the count", 235, 20, false, 1},
        {"dimmed light picture", 235, 235, true, std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        banner->setDimBanner(c.dimmed);
        banner->setBanner(put("p" + std::to_string(++n), halves(c.left, c.right)));
        settle();
        ASSERT_NE(banner->imageView()->image(), nullptr);
        if (!c.white) {
            EXPECT_EQ(countColor(), nullptr);
            continue;
        }
        ASSERT_TRUE(waitForCountColor());
        EXPECT_TRUE(countColor()->isEqual(*UIColor::colorWithWhite(*c.white, 0.58)));
    }
}

// A colour computed for a banner that was replaced before it arrived is not
// applied; setting the same banner again changes nothing; an empty banner
// clears the picture and shows the title again.
TEST_F(EntryBanner, ReplacedAndRepeatedBanners) {
    const std::string light = put("light", halves(235, 235));
    const auto& colors = ZUNEntryBannerView::cachedAverageColors();
    banner->setBanner(light);
    ASSERT_TRUE(runUntil([&] { return banner->imageView()->image() != nullptr; }, 10));
    window->layoutIfNeeded();  // the averaging is under way
    banner->setBanner("");
    ASSERT_TRUE(runUntil([&] { return colors->totalCount() == 1; }, 10));
    settle();
    EXPECT_EQ(countColor(), nullptr);
    EXPECT_EQ(banner->imageView()->image(), nullptr);
    EXPECT_FALSE(banner->titleLabel()->isHidden());

    banner->setTitle("活动");
    banner->setBanner(light);
    settle();
    ASSERT_TRUE(waitForCountColor());
    EXPECT_TRUE(banner->titleLabel()->isHidden()) << "a banner cell's title goes when the picture arrives";
    const auto picture = banner->imageView()->image();
    banner->setBanner(light);
    EXPECT_EQ(banner->imageView()->image(), picture);
    EXPECT_NE(countColor(), nullptr);
    EXPECT_TRUE(banner->titleLabel()->isHidden());
}

// The treasure set-up (dimmed, title kept) and the banner set-up (title goes
// with the picture): the title's visibility by event.
TEST_F(EntryBanner, TheTitleStaysOnlyWhereAskedFor) {
    struct Case {
        const char* name;
        bool keep;
        bool dimmed;
    };
    const Case cases[] = {{"banner cell", false, false}, {"treasure cell", true, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<ZUNTitleEntryBannerView>(CGRectMake(0, 0, 375, 150));
        window->addSubview(view);
        view->showCenterViewWhenBannerExsits = c.keep;
        view->setDimBanner(c.dimmed);
        view->setTitle("宝藏");
        view->setBanner(put("t" + std::to_string(++n), halves(235, 235)));
        settle();
        ASSERT_NE(view->imageView()->image(), nullptr);
        EXPECT_EQ(view->titleLabel()->isHidden(), !c.keep);
        EXPECT_EQ(view->dimBanner(), c.dimmed);
        // A new centre view follows the same rule.
        auto other = std::make_shared<UILabel>();
        view->setCenterView(other);
        EXPECT_EQ(other->isHidden(), !c.keep);
        EXPECT_EQ(view->titleLabel()->superview(), nullptr);
        // Another banner shows the centre view until its picture arrives.
        view->setBanner("https://img.example.com/not-there.jpeg");
        EXPECT_FALSE(other->isHidden());
        view->removeFromSuperview();
    }
}

// The label holds the subtitle above the title; a missing line leaves no line
// break behind.
TEST_F(EntryBanner, SubtitleAboveTitle) {
    struct Case {
        const char* title;
        const char* subTitle;
        const char* text;
    };
    const Case cases[] = {
        {"标题", "", "标题"}, {"", "副标题", "副标题"}, {"标题", "副标题", "副标题\n标题"}, {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        banner->setTitle(c.title);
        banner->setSubTitle(c.subTitle);
        const auto text = banner->titleLabel()->attributedText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->string(), c.text);
    }
}

// The colour cache from many threads at once: one colour per URL and
// rectangle, at most 300 kept, emptied by a memory warning.
TEST(ZUNEntryBannerViewThreads, TheColourCacheIsSharedAndBounded) {
    const auto light = halves(235, 235);
    const auto dark = halves(20, 20);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                const bool isLight = (i + t) % 2 == 0;
                const std::string url = std::string(isLight ? "light" : "dark") + std::to_string(i % 60);
                const auto color = ZUNEntryBannerView::cachedAverageColorForImage(isLight ? light : dark, url,
                                                                                  CGRectMake(60, 0, 30, 10));
                CGFloat red = -1;
                if (!color || !color->getRed(&red, nullptr, nullptr, nullptr) || (red > 0.5) != isLight) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    const auto& cache = ZUNEntryBannerView::cachedAverageColors();
    EXPECT_EQ(cache->totalCount(), 120u);
    // Two views with the same URL and rectangle share one colour.
    EXPECT_TRUE(cache->containsObjectForKey(ZUNEntryBannerView::averageColorKey("light0", CGRectMake(60, 0, 30, 10))));
    for (int i = 0; i < 400; ++i)
        (void)ZUNEntryBannerView::cachedAverageColorForImage(light, "more" + std::to_string(i), CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(cache->totalCount(), ZUNEntryBannerView::kAverageColorCacheLimit);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(cache->totalCount(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../Media/FakePhotoBrowserScreen.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "WebPageTestFixture.h"

namespace {

// A page with three images; get_offset(i) places image i at (10, 100 + 200 i),
// 300 by 150 points.
const char* kMediaPageScript =
    "function get_offset(i){ return JSON.stringify({left: 10, top: 100 + 200 * i, width: 300, height: 150}); }"
    "document.body.style.height = '2000px';";

const Json kImages = Json::array({{{"url", "https://img.example.com/0.png"}, {"desc", "zero"}},
                                  {{"url", "https://img.example.com/1.png"}, {"desc", "one"}},
                                  {{"url", "https://img.example.com/2.png"}}});

class FakePlayItem : public ZUNWebPagePlayItem {
public:
    void setParentViewController(const std::shared_ptr<UIViewController>& controller) override { parent = controller; }
    void setDefaultFullscreen(bool fullscreen) override { defaultFullscreen = fullscreen; }
    void setOriginFrame(CGRect frame) override { origin = frame; }
    CGRect originFrame() const override { return origin.value_or(CGRect{}); }
    void setBackAction(std::function<void()> action) override { back = std::move(action); }
    void setFullscreenAction(std::function<void(bool)> action) override { fullscreen = std::move(action); }

    std::shared_ptr<UIViewController> parent;
    bool defaultFullscreen = false;
    std::optional<CGRect> origin;
    std::function<void()> back;
    std::function<void(bool)> fullscreen;
};

class FakePlayerWrap : public ZUNWebPagePlayerWrap {
public:
    std::shared_ptr<ZUNWebPagePlayItem> setupPlayerItemWithVideoItem(const ZUNWebPageVideoItem& item) override {
        video = item;
        playItem = std::make_shared<FakePlayItem>();
        // The wrapper's own actions, which the page replaces.
        playItem->setBackAction([] { ADD_FAILURE() << "the wrapper's back action"; });
        return playItem;
    }
    void playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNWebPagePlayItem>& item) override {
        playedFrom = frame;
        played = item;
        player = std::make_shared<UIViewController>();
    }
    std::shared_ptr<UIViewController> playerViewController() const override { return player; }
    void setPlayerViewController(const std::shared_ptr<UIViewController>& controller) override { player = controller; }

    ZUNWebPageVideoItem video;
    std::shared_ptr<FakePlayItem> playItem;
    std::optional<CGRect> playedFrom;
    std::shared_ptr<ZUNWebPagePlayItem> played;
    std::shared_ptr<UIViewController> player;
};

class WebPageMediaTest : public WebPageControllerFixture {
protected:
    void SetUp() override {
        WebPageControllerFixture::SetUp();
        serveTemplate("media.html", webPageTemplate("media", kMediaPageScript));
        page = open(std::string(kWebPageTemplateBase) + "media.html");
    }
    void TearDown() override {
        ZUNWebPageServices::shared().makePlayerWrap = nullptr;
        page.reset();
        WebPageControllerFixture::TearDown();
    }
    void usePlayer() {
        ZUNWebPageServices::shared().makePlayerWrap = [this] {
            wraps.push_back(std::make_shared<FakePlayerWrap>());
            return wraps.back();
        };
    }
    static Json video(const Json& offset) {
        Json data{{"play_url", "https://v.example.com/v.mp4"},
                  {"cover", "https://v.example.com/c.png"},
                  {"orientation", "landscape"}};
        if (!offset.is_null()) data["offset"] = offset;
        return data;
    }

    std::shared_ptr<ZUNWebViewController> page;
    std::vector<std::shared_ptr<FakePlayerWrap>> wraps;
};

TEST_F(WebPageMediaTest, PhotosArePushedOrZoomOutOfThePage) {
    FakePhotoBrowserInstaller browsers;
    sendCommand(page, "photos/show", Json{{"images", kImages}, {"index", 1}});
    advance(1);
    ASSERT_EQ(browsers.made.size(), 1u);
    auto browser = browsers.made[0];
    EXPECT_EQ(navigation->topViewController(), browser->controller) << "pushed without \"offset\"";
    EXPECT_EQ(browser->shown, FakePhotoBrowserScreen::Shown::No);
    EXPECT_EQ(browser->startIndex, 1);
    ASSERT_EQ(browser->models.size(), 3u);
    EXPECT_EQ(browser->models[1]->icon, std::optional<std::string>("https://img.example.com/1.png"));
    EXPECT_EQ(browser->models[0]->desc, std::optional<std::string>("zero"));
    EXPECT_EQ(page->targetImages().size(), 3u);
    EXPECT_EQ(page->targetImageIndex(), 1);
    navigation->popViewControllerAnimated(false);
    advance(1);

    // With "offset" the browser is presented over the page, the image zooming
    // out of it.
    const auto depth = navigation->viewControllers().size();
    sendCommand(page, "photos/show", Json{{"images", kImages}, {"index", "2"}, {"offset", nullptr}});
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    EXPECT_EQ(page->targetImageIndex(), 2);
    ASSERT_EQ(browsers.made.size(), 2u);
    EXPECT_EQ(browsers.made[1]->shown, FakePhotoBrowserScreen::Shown::Zoom);
    EXPECT_EQ(browsers.made[1]->startIndex, 2);
    EXPECT_EQ(browsers.made[1]->presenter, page);
    EXPECT_EQ(browsers.made[1]->zoomSource, page);
    EXPECT_NE(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
}

TEST_F(WebPageMediaTest, WithoutThePhotoBrowserPhotosAreNotAvailable) {
    ZUNAppEventLog::shared().clear();
    const auto depth = navigation->viewControllers().size();
    sendCommand(page, "photos/show", Json{{"images", kImages}, {"index", 1}});
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNPhotoBrowserNotAvailable));
    const auto lines = ZUNAppEventLog::shared().linesOfPhase("web");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().step, "photos/show");
    EXPECT_EQ(lines.back().status, ZUNAppEventLog::Status::NotAvailable);
}

TEST_F(WebPageMediaTest, TheZoomSourceFindsEachImageInThePage) {
    sendCommand(page, "photos/show", Json{{"images", kImages}, {"index", 1}, {"offset", {{"top", 0}}}});
    auto scroll = page->webView()->scrollView();
    scroll->setContentOffset(CGPoint{0, 40});
    EXPECT_EQ(page->rectInWebviewForImageAtIndex(2), (CGRect{{10, 500}, {300, 150}}));
    // Window coordinates follow the page's scrolling.
    EXPECT_EQ(page->imageZoomTransitionSourceImageFrame(), (CGRect{{10, 260}, {300, 150}}));
    EXPECT_EQ(page->imageZoomTransitionSourceImageFrameForContext(
                  Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 0}}),
              (CGRect{{10, 60}, {300, 150}}));
    EXPECT_EQ(page->imageZoomTransitionSourcePlaceholderSuperview(), page->webView());
    EXPECT_EQ(page->imageZoomTransitionSourceContentMode(), UIViewContentModeScaleAspectFill);

    // A cached image is the zoom image; otherwise a snapshot of its rectangle;
    // none outside the list.
    auto cached = std::make_shared<UIImage>(CGSize{30, 20}, 1);
    ZUNImageCache::sharedImageCache()->storeImage(cached, "https://img.example.com/1.png");
    EXPECT_EQ(page->imageZoomTransitionSourceImage(), cached);
    auto snapshot =
        page->imageZoomTransitionSourceImageForContext(Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 2}});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size(), (CGSize{300, 150}));
    EXPECT_FALSE(page->snapshotImageWithImageIndex(3));
    EXPECT_FALSE(page->snapshotImageWithImageIndex(-1));

    // A page without get_offset gives the zero rectangle.
    page->webView()->stringByEvaluatingJavaScriptFromString("get_offset = function(){ return 'x'; }");
    EXPECT_EQ(page->rectInWebviewForImageAtIndex(1), CGRect{});
}

TEST_F(WebPageMediaTest, LeavingTheBrowserByATapRestoresThePagePosition) {
    FakePhotoBrowserInstaller browsers;
    auto scroll = page->webView()->scrollView();
    scroll->setContentOffset(CGPoint{0, 300});
    sendCommand(page, "photos/show", Json{{"images", kImages}, {"index", 0}});
    advance(1);
    ASSERT_EQ(browsers.made.size(), 1u);
    auto browser = browsers.made[0];
    ASSERT_TRUE(browser->willExitByTapped);
    scroll->setContentOffset(CGPoint{0, 0});
    browser->willExitByTapped();
    EXPECT_EQ(scroll->contentOffset().y, 0);
    runUntilIdle();
    EXPECT_EQ(scroll->contentOffset().y, 300);
}

TEST_F(WebPageMediaTest, VideosStartFromThePosterUnderACover) {
    usePlayer();
    struct Case {
        const char* name;
        bool embedded;
        double yOffset;
        Json offset;
        std::optional<CGRect> origin;
    };
    const std::string poster = R"({"left":10,"top":500,"width":300,"height":170})";
    const std::vector<Case> cases = {
        {"standalone", false, 0, poster, CGRect{{10, 500}, {300, 170}}},
        {"embedded, scrolled by 50", true, 50, poster, CGRect{{10, 450}, {300, 170}}},
        {"offset not a text", false, 0, Json::parse(poster), std::nullopt},
        {"offset not an object", false, 0, "[1]", std::nullopt},
        {"no offset", false, 0, nullptr, std::nullopt},
    };
    auto container = std::make_shared<UIViewController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->setStandalone(!c.embedded);
        page->setContainerViewController(c.embedded ? container : nullptr);
        page->setYOffset(c.yOffset);
        sendCommand(page, "video/play", video(c.offset));
        ASSERT_FALSE(wraps.empty());
        auto wrap = wraps.back();
        EXPECT_EQ(page->playerWrap(), wrap);
        EXPECT_EQ(wrap->video.videoURL, std::optional<std::string>("https://v.example.com/v.mp4"));
        EXPECT_EQ(wrap->video.coverURL, std::optional<std::string>("https://v.example.com/c.png"));
        EXPECT_EQ(wrap->video.orientation, std::optional<std::string>("landscape"));
        ASSERT_EQ(wrap->played, wrap->playItem);
        EXPECT_EQ(wrap->playedFrom, CGRect{});
        EXPECT_TRUE(wrap->playItem->defaultFullscreen);
        EXPECT_EQ(wrap->playItem->parent, c.embedded ? container : std::static_pointer_cast<UIViewController>(page));
        EXPECT_EQ(wrap->playItem->origin, c.origin);
        auto cover = page->webView()->viewWithTag(ZUNWebViewController::kVideoCoverViewTag);
        if (c.origin) {
            ASSERT_TRUE(cover);
            EXPECT_EQ(cover->frame(), (CGRect{{9, 499}, {302, 172}}));
        } else {
            EXPECT_FALSE(cover);
        }
        // The player closes: the cover goes, the page forgets the player.
        auto playerView = wrap->player->view();
        page->view()->addSubview(playerView);
        wrap->playItem->back();
        EXPECT_FALSE(playerView->superview());
        EXPECT_FALSE(wrap->player);
        EXPECT_FALSE(page->playerWrap());
        EXPECT_FALSE(page->webView()->viewWithTag(ZUNWebViewController::kVideoCoverViewTag));
    }
}

TEST_F(WebPageMediaTest, FullScreenHidesTheBarsAndLeavingShowsThem) {
    usePlayer();
    sendCommand(page, "video/play", video(nullptr));
    ASSERT_EQ(wraps.size(), 1u);
    auto& fullscreen = wraps[0]->playItem->fullscreen;
    ASSERT_TRUE(fullscreen);
    for (bool on : {true, false}) {
        fullscreen(on);
        EXPECT_EQ(page->isFullScreen(), on);
        EXPECT_EQ(page->prefersStatusBarHidden(), on);
        EXPECT_EQ(UIApplication::sharedApplication()->isStatusBarHidden(), on);
        EXPECT_EQ(navigation->isNavigationBarHidden(), on);
    }
    // A second video replaces the player without closing the first.
    sendCommand(page, "video/play", video(nullptr));
    ASSERT_EQ(wraps.size(), 2u);
    EXPECT_EQ(page->playerWrap(), wraps[1]);
    EXPECT_TRUE(wraps[0]->player);
}

}  // namespace

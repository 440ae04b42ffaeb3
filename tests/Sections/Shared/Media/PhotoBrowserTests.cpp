#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../../General/Media/MediaTestSupport.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCell.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<ZUNWebImageModel> browserModel(std::shared_ptr<UIImage> image, std::string desc = "") {
    auto model = std::make_shared<ZUNWebImageModel>();
    model->image = std::move(image);
    if (!desc.empty()) model->desc = desc;
    return model;
}

// Counts the hook calls of the base browser.
class CountingBrowser : public ZUNPhotoBrowserViewController {
public:
    using ZUNPhotoBrowserViewController::ZUNPhotoBrowserViewController;
    int indexChanges = 0;
    int modeChanges = 0;
    void currentIndexDidChanged() override { ++indexChanges; }
    void viewingModeDidChanged() override { ++modeChanges; }
};

class PhotoBrowser : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    ZUNPhotoBrowserViewController::Photos photos(std::size_t count) {
        ZUNPhotoBrowserViewController::Photos list;
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(ZUNWebImageModelBrowsable::initWithModel(browserModel(mediaTestImage(30 + i, 20))));
        }
        return list;
    }
    void show(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        window->layoutIfNeeded();
        runUntilIdle();
    }
    static void tap(const std::shared_ptr<ZUNPhotoBrowserViewController>& browser) {
        // A recognised tap as the browser's handler receives it.
        auto recognizer = std::make_shared<UITapGestureRecognizer>();
        recognizer->setState(UIGestureRecognizerStateEnded);
        browser->tapGestureRecogized(recognizer);
    }
};

TEST_F(PhotoBrowser, PagesFollowTheIndexAndTheLabelCounts) {
    auto browser = std::make_shared<CountingBrowser>(photos(5), 0);
    browser->showPageNumber = true;
    show(browser);
    EXPECT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(browser->pageLabel()->text(), "1/5");
    EXPECT_EQ(browser->pageLabel()->alpha(), 1);
    EXPECT_GE(browser->indexChanges, 1);
    EXPECT_EQ(browser->modeChanges, 1) << "once after the view loaded";
    ASSERT_TRUE(browser->currentImage());
    EXPECT_EQ(browser->currentImage()->size(), CGSizeMake(30, 20));

    int before = browser->indexChanges;
    browser->scrollToIndex(3, false);
    window->layoutIfNeeded();
    EXPECT_EQ(browser->currentIndex(), 3);
    EXPECT_EQ(browser->pageLabel()->text(), "4/5");
    EXPECT_EQ(browser->indexChanges, before + 1);
    browser->scrollToIndex(9, false);
    browser->scrollToIndex(-1, false);
    EXPECT_EQ(browser->currentIndex(), 3);

    // Deleting the last page while it is on screen moves to the new last page.
    browser->scrollToIndex(4, false);
    browser->deletePhotoAtIndex(4);
    EXPECT_EQ(browser->currentIndex(), 3);
    EXPECT_EQ(browser->photos().size(), 4u);
    EXPECT_EQ(browser->pageLabel()->text(), "4/4");
    browser->deletePhotoAtIndex(7);
    EXPECT_EQ(browser->photos().size(), 4u);
}

TEST_F(PhotoBrowser, ASinglePhotoHasNoPageNumber) {
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(photos(1), 0);
    browser->showPageNumber = true;
    show(browser);
    EXPECT_EQ(browser->pageLabel()->alpha(), 0);
}

TEST_F(PhotoBrowser, TapOnAPushedBrowserSwitchesModes) {
    // The browser has a bar of its own (the transparent style): the shared bar stays hidden under it, and the
    // own bar is the one that leaves and comes back. Pushed over an ordinary screen (with and without the
    // push animation) and as the first screen.
    enum class Setup { pushed, pushedAnimated, firstScreen };
    for (Setup setup : {Setup::pushed, Setup::pushedAnimated, Setup::firstScreen}) {
        SCOPED_TRACE(static_cast<int>(setup));
        auto browser = ZUNPhotoBrowserViewController::initWithPhotos(photos(2), 1);
        std::shared_ptr<ZUNUINavigationController> navigation;
        if (setup == Setup::firstScreen) {
            navigation = ZUNUINavigationController::initWithRootViewController(browser);
            show(navigation);
        } else {
            navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<ZUNUIViewController>());
            show(navigation);
            navigation->pushViewController(browser, setup == Setup::pushedAnimated);
            advance(0.5);
            runUntilIdle();
            window->layoutIfNeeded();
        }
        auto bar = properNavigationBar(*browser);
        ASSERT_TRUE(bar);
        auto barShows = [&] {
            return bar->window() && !bar->isHidden() && bar->alpha() > 0 && bar->superview() &&
                   bar->superview()->subviews().back() == bar;
        };
        EXPECT_TRUE(barShows()) << "normal mode shows the bar";
        EXPECT_EQ(browser->currentIndex(), 1);
        tap(browser);
        EXPECT_EQ(browser->viewingMode(), ZUNPhotoBrowserViewingModeDedicated);
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(browser->wantStatusBarHidden());
        advance(0.5);
        runUntilIdle();
        tap(browser);
        EXPECT_EQ(browser->viewingMode(), ZUNPhotoBrowserViewingModeNormal);
        EXPECT_FALSE(browser->wantStatusBarHidden());
        advance(0.5);
        runUntilIdle();
        window->layoutIfNeeded();
        EXPECT_TRUE(barShows()) << "back in normal mode, the bar is back";
        browser->setViewingMode(ZUNPhotoBrowserViewingModeFullScreen);
        tap(browser);
        EXPECT_EQ(browser->viewingMode(), ZUNPhotoBrowserViewingModeFullScreen) << "a tap does nothing in full screen";
        EXPECT_TRUE(barShows());
    }
}

TEST_F(PhotoBrowser, TapOnAPresentedBrowserClosesIt) {
    auto root = std::make_shared<UIViewController>();
    show(root);
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(photos(3), 0);
    std::vector<std::string> calls;
    browser->willExitByTapped = [&] { calls.push_back("will"); };
    browser->didExitByTapped = [&] { calls.push_back("did"); };
    browser->presentedWithCrossDissolveTransitionFromViewController(root);
    EXPECT_EQ(browser->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_EQ(browser->viewingMode(), ZUNPhotoBrowserViewingModeFullScreen);
    EXPECT_FALSE(browser->wantStatusBarHidden()) << "not yet in control of the status bar";
    ASSERT_EQ(root->presentedViewController(), browser);
    ASSERT_TRUE(browser->isBeingPresented());
    tap(browser);
    EXPECT_TRUE(calls.empty()) << "a tap while the browser is still coming in closes nothing";
    advance(0.5);  // the presentation's animation runs on the clock
    runUntilIdle();
    ASSERT_FALSE(browser->isBeingPresented());
    EXPECT_TRUE(browser->wantStatusBarHidden());

    tap(browser);
    EXPECT_EQ(calls, std::vector<std::string>{"will"});
    EXPECT_FALSE(browser->wantStatusBarHidden()) << "the status bar is asked back before leaving";
    runUntilIdle();  // the dismissal starts on the next turn
    EXPECT_EQ(calls, std::vector<std::string>{"will"}) << "still leaving";
    advance(0.5);  // the dismissal's animation runs on the clock
    runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"will", "did"}));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(browser->view()->window());
}

TEST_F(PhotoBrowser, LongPressOffersSavingOnlyForALoadedPage) {
    auto loading = std::make_shared<ZUNWebImageModel>();
    loading->icon = "http://127.0.0.1:9/never.png";  // a port nothing listens on
    ZUNPhotoBrowserViewController::Photos list = photos(1);
    list.push_back(ZUNWebImageModelBrowsable::initWithModel(loading));
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(list, 0);
    show(browser);
    auto sheet = browser->createLongPressActionSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonCount(), 2u) << "保存图片 and 取消";
    browser->setSaveImageWhenLongPress(false);
    EXPECT_FALSE(browser->longPressGestureRecognizer()->isEnabled());
    EXPECT_FALSE(browser->createLongPressActionSheet());
    browser->setSaveImageWhenLongPress(true);
    browser->scrollToIndex(1, false);
    window->layoutIfNeeded();
    EXPECT_FALSE(browser->createLongPressActionSheet()) << "a page still loading offers nothing";
}

TEST_F(PhotoBrowser, SavingWritesTheShownPictureToTheLibrary) {
    struct Case {
        PHAuthorizationStatus access;
        std::size_t saved;
        const char* status;
    };
    const Case cases[] = {
        {PHAuthorizationStatus::Authorized, 1, "存储图片成功"},
        {PHAuthorizationStatus::Denied, 0, "存储图片失败"},
    };
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(photos(1), 0);
    show(browser);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        const std::size_t before = PHAsset::fetchAssetsWithOptions(PHFetchOptions{}).count();
        PHPhotoLibrary::simulateAuthorizationStatus(c.access);
        browser->saveImage();
        ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentStatus().has_value(); }));
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.status);
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        const auto assets = PHAsset::fetchAssetsWithOptions(PHFetchOptions{});
        ASSERT_EQ(assets.count(), before + c.saved);
        if (c.saved) {
            EXPECT_EQ(assets.objectAtIndex(assets.count() - 1)->pixelWidth(), 30u) << "the shown picture";
        }
        ZUNProgressHUD::dismiss();
        advance(1);
        runUntilIdle();
    }
}

TEST_F(PhotoBrowser, DestinationFrameIsTheAspectFitOnTheScreen) {
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(photos(1), 0);
    // The 375 × 667 screen: a wide image spans the width, a tall one the height.
    EXPECT_EQ(browser->imageZoomTransitionDestinationImageFrameForImage(mediaTestImage(750, 500)),
              CGRectMake(0, 208.5, 375, 250));
    EXPECT_EQ(browser->imageZoomTransitionDestinationImageFrameForImage(mediaTestImage(100, 667)),
              CGRectMake(137.5, 0, 100, 667));
    EXPECT_EQ(
        browser->imageZoomTransitionDestinationImageFrameContext()[ZUNPhotoBrowserViewControllerZoomTransitionIndexKey],
        ZUNPhotoBrowserViewController::kNotFound);
}

TEST_F(PhotoBrowser, AlbumEntriesMakeABrowserOnlyWithImages) {
    ZUNMediaScreens::registerScreens();
    struct Case {
        const char* name;
        Json params;
        std::size_t photos;
    } cases[] = {
        {"two images", Json::parse(R"({"images":[{"url":"https://a.example/1.jpg","desc":"one"},
                                                 {"url":"https://a.example/2.jpg"}],"album_id":"9"})"),
         2},
        {"bad records left out", Json::parse(R"({"images":[{"url":3},null,"x",{"url":"https://a.example/3.jpg"}]})"),
         1},
        {"empty images", Json::parse(R"({"images":[]})"), 0},
        {"no images", Json::parse(R"({"album_id":"9"})"), 0},
        {"not an object", Json::array(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(
            ZUNScreenRegistry::make("ZUNWebImageModelPhotoBrowserViewController", c.params));
        EXPECT_EQ(bool(screen), c.photos > 0);
        if (screen) {
            EXPECT_EQ(screen->photos().size(), c.photos);
        }
    }
    auto album = ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(cases[0].params);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->articleId(), "9");
    EXPECT_EQ(album->models()[0]->icon, "https://a.example/1.jpg");
    EXPECT_EQ(album->models()[0]->desc, "one");
}

TEST_F(PhotoBrowser, AlbumOverlayShowsNumberAndDescription) {
    {
        auto single =
            ZUNWebImageModelPhotoBrowserViewController::initWithModels({browserModel(mediaTestImage(8, 8))}, 0);
        show(single);
        EXPECT_TRUE(single->labelView()->isHidden());
        EXPECT_TRUE(single->labelViewShadowView()->isHidden());
    }
    auto album = ZUNWebImageModelPhotoBrowserViewController::initWithModels(
        {browserModel(mediaTestImage(8, 8)), browserModel(mediaTestImage(9, 9), "second")}, 0);
    album->setDefaultDesc("fallback");
    show(album);
    EXPECT_FALSE(album->labelView()->isHidden());
    ASSERT_TRUE(album->labelView()->text());
    EXPECT_EQ(album->labelView()->text()->string(), "1/2 fallback");
    album->scrollToIndex(1, false);
    EXPECT_EQ(album->labelView()->text()->string(), "2/2 second");
    album->setViewingMode(ZUNPhotoBrowserViewingModeDedicated);
    EXPECT_EQ(album->labelView()->alpha(), 0);
}

}  // namespace

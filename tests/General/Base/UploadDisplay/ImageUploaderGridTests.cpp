#include <gtest/gtest.h>

#include "FakeHTTPServer.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewCell.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Media/View/UIImage+ZUNDefaultPlaceholder.h"
#include "Sections/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

NSData gridTestPNG(std::size_t width, std::size_t height) {
    std::vector<std::uint8_t> rgba(width * height * 4, 200);
    return *PlatformImageCodec::encodePNG(CGImage::create(width, height, std::move(rgba), false).get());
}

std::shared_ptr<UIImage> gridTestImage(double side) {
    return std::make_shared<UIImage>(CGSize{side, side}, 1);
}

bool gridFades(const UIView& view) {
    return bool(view.layer()->animationForKey(kCATransition));
}

class ImageUploaderGrid : public PlatformTest {
protected:
    FakeHTTPServer server;

    void SetUp() override {
        PlatformTest::SetUp();
        server.route("GET", "/a.png", [] {
            FakeHTTPAnswer answer;
            answer.body = gridTestPNG(8, 6);
            answer.headers.emplace_back("Content-Type", "image/png");
            return answer;
        }());
    }
    std::shared_ptr<ZUNImageUploader> remote(const std::string& path) {
        return ZUNImageUploader::initWithURL(NSURL::URLWithString(server.URL(path)));
    }
};

TEST_F(ImageUploaderGrid, PlaceholderStandsInUntilTheImageAndTheLookComesBack) {
    struct Case {
        const char* name;
        bool inMemory;
        ZUNDefaultPlaceholderType type;
    };
    const Case cases[] = {{"in memory", true, 0}, {"from the network, light", false, 0}, {"dark", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNImageCache::sharedImageCache()->clearMemory();
        auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 30));
        view->setContentMode(UIViewContentModeScaleAspectFill);
        auto image = gridTestImage(4);
        auto uploader = c.inMemory ? ZUNImageUploader::initWithImage(image) : remote("/a.png");
        std::vector<bool> lateness;
        std::shared_ptr<UIImage> delivered;
        zun_setImageUploader(view, uploader, c.type, ZUNDefaultPlaceholderSizeSmall,
                             [&](const std::shared_ptr<UIImage>& got, bool late) {
                                 lateness.push_back(late);
                                 delivered = got;
                             });
        if (c.inMemory) {
            EXPECT_EQ(view->image(), image) << "shown before the call returns";
            EXPECT_EQ(lateness, std::vector<bool>{false});
            EXPECT_FALSE(gridFades(*view));
        } else {
            EXPECT_EQ(view->image(), zun_defaultPlaceholderImage(c.type, ZUNDefaultPlaceholderSizeSmall));
            EXPECT_EQ(view->contentMode(), UIViewContentModeCenter);
            auto sheet = ZUNStyleSheet::currentStyleSheet();
            EXPECT_EQ(view->backgroundColor(), c.type == 0 ? sheet->defaultPlaceholderLightBackgroundColor()
                                                           : sheet->defaultPlaceholderBlackBackgroundColor());
            ASSERT_TRUE(runUntil([&] { return !lateness.empty(); }));
            EXPECT_EQ(lateness, std::vector<bool>{true});
            EXPECT_EQ(view->image(), delivered);
            EXPECT_TRUE(gridFades(*view));
        }
        EXPECT_EQ(view->contentMode(), UIViewContentModeScaleAspectFill) << "the view's own look is back";
        EXPECT_FALSE(view->backgroundColor());
    }
}

TEST_F(ImageUploaderGrid, CellShowsOnlyItsLatestUploader) {
    auto cell = ZUNImageUploaderCollectionViewCell::initWithFrame(CGRectMake(0, 0, 60, 60));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(0, 0, 60, 60));
    EXPECT_EQ(cell->imageView()->contentMode(), UIViewContentModeScaleAspectFill);

    // Reused before the first image arrived: the first image never shows.
    cell->setImageUploader(remote("/a.png"));
    auto second = gridTestImage(5);
    cell->setImageUploader(ZUNImageUploader::initWithImage(second));
    EXPECT_EQ(cell->displayImage(), second);
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(cell->imageView()->image(), second);
    EXPECT_EQ(cell->displayImage(), second);

    // A missing file: only the placeholder.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->displayImage());
    cell->setImageURL(NSURL::fileURLWithPath(sandboxRoot().string() + "/missing.jpg").absoluteString());
    EXPECT_EQ(cell->imageView()->image(), zun_defaultPlaceholderImage(0, ZUNDefaultPlaceholderSizeSmall));
    EXPECT_FALSE(cell->displayImage());

    EXPECT_TRUE(cell->highlightedView()->isHidden());
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->highlightedView()->isHidden());
    cell->setHighlighted(false);
    EXPECT_TRUE(cell->highlightedView()->isHidden());
}

TEST_F(ImageUploaderGrid, CellAsksTheFileServiceForItsOwnSize) {
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", ""});
    const std::string picture = "https://img.fp.example.com/p/1.jpg";
    auto cell = ZUNImageUploaderCollectionViewCell::initWithFrame(CGRectMake(0, 0, 60, 50));
    cell->layoutIfNeeded();
    cell->setImageURL(picture);
    ASSERT_TRUE(imageURL(*cell->imageView()));
    EXPECT_EQ(imageURL(*cell->imageView())->absoluteString(), aliasWithArguments(picture, Json{{"w", 60}, {"h", 50}}));
    cancelCurrentImageLoad(*cell->imageView());
}

class ImageUploaderGridBrowser : public ImageUploaderGrid {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> grid;
    std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> display;
    std::vector<std::shared_ptr<UIImage>> images;

    void SetUp() override {
        ImageUploaderGrid::SetUp();
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
        layout->setItemSize(CGSizeMake(80, 80));
        layout->setMinimumLineSpacing(10);
        // Room for two items and a bit: the fifth lies beyond the right edge.
        grid = std::make_shared<UICollectionView>(CGRectMake(0, 100, 200, 80), layout);
        owner->view()->addSubview(grid);
        display = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(owner, grid);
        std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
        for (int i = 0; i < 5; ++i) {
            images.push_back(gridTestImage(10 + i));
            uploaders.push_back(ZUNImageUploader::initWithImage(images.back()));
        }
        display->setImageUploaders(uploaders);
        runUntilIdle();
        window->layoutIfNeeded();
    }

    std::shared_ptr<ZUNPhotoBrowserViewController> open(long index) {
        display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(index, 0));
        auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(owner->presentedViewController());
        advance(0.6);
        runUntilIdle();
        return browser;
    }
};

TEST_F(ImageUploaderGridBrowser, SetUpAndCells) {
    EXPECT_EQ(grid->dataSource(), display);
    EXPECT_FALSE(grid->scrollsToTop());
    EXPECT_FALSE(grid->showsHorizontalScrollIndicator());
    auto cell = std::dynamic_pointer_cast<ZUNImageUploaderCollectionViewCell>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->bounds().size, CGSizeMake(80, 80));
    EXPECT_EQ(cell->displayImage(), images[1]);

    display.reset();
    EXPECT_FALSE(grid->dataSource()) << "cleared when the controller goes";
    EXPECT_FALSE(grid->delegate());
}

TEST_F(ImageUploaderGridBrowser, TapOpensTheBrowserAndClosingReturnsToTheItemOnScreen) {
    std::vector<CGRect> returns;
    display->dismissImageWithRectBlock = [&](CGRect rect) { returns.push_back(rect); };
    display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(2, 0));
    auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(owner->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(display->presentingIndex, 2);
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationCustom) << "the zoom transition";
    EXPECT_EQ(display->imageZoomTransitionSourceImage(), images[2]);
    EXPECT_EQ(display->imageZoomTransitionSourceImageFrame(), CGRectMake(180, 100, 80, 80))
        << "the third item, in window coordinates";
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_EQ(browser->currentImage(), images[2]);

    browser->scrollToIndex(4, false);
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->setState(UIGestureRecognizerStateEnded);
    browser->tapGestureRecogized(recognizer);
    const CGRect fifth = grid->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0))->frame();
    EXPECT_EQ(returns, std::vector<CGRect>{fifth});
    EXPECT_TRUE(CGRectContainsRect(grid->bounds(), fifth)) << "the grid scrolled the fifth item into view";
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(owner->presentedViewController());
}

TEST_F(ImageUploaderGridBrowser, CrossDissolveWhenAsked) {
    display->presentImageWithImageZoomTransition = false;
    auto browser = open(0);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationFullScreen);
}

TEST_F(ImageUploaderGridBrowser, ZoomImagePrefersTheFullPictureInMemory) {
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", ""});
    const std::string picture = "https://img.fp.example.com/p/9.jpg";
    auto full = gridTestImage(30);
    ZUNImageCache::sharedImageCache()->storeImage(
        full, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(fp_originalURL(picture))));
    auto onService = ZUNImageUploader::initWithURL(NSURL::URLWithString(picture));
    display->setImageUploaders(
        {onService, ZUNImageUploader::initWithURL(NSURL::URLWithString("https://img.fp.example.com/p/unknown.jpg"))});
    window->layoutIfNeeded();
    EXPECT_EQ(display->imageZoomTransitionSourceImageForIndex(0), full);
    EXPECT_FALSE(display->imageZoomTransitionSourceImageForIndex(1)) << "nothing loaded or cached yet";
    EXPECT_FALSE(display->imageZoomTransitionSourceImageForIndex(7));
    EXPECT_EQ(display->imageZoomTransitionSourceImageForContext(
                  Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 0}}),
              full);
    for (long i = 0; i < 2; ++i) {
        if (auto cell = grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0))) {
            cancelCurrentImageLoad(*std::static_pointer_cast<ZUNImageUploaderCollectionViewCell>(cell)->imageView());
        }
    }
}

}  // namespace

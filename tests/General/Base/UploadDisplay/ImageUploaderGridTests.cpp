#include <gtest/gtest.h>

#include <fstream>

#include "../../Media/FakePhotoBrowserScreen.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewCell.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "ImageUploaderGridFixture.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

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
    // The first image's load has ended (or never started) once nothing is under way.
    ASSERT_TRUE(settle([] { return true; }));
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

TEST_F(ImageUploaderGridInWindow, SetUpAndCells) {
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

TEST_F(ImageUploaderGridInWindow, ATapOpensTheInstalledBrowserOverEveryUploader) {
    FakePhotoBrowserInstaller browsers;
    const std::string onService = "https://img.example.com/p/1.jpg";
    const auto local = NSURL::fileURLWithPath(sandboxRoot().string() + "/local.jpg");
    std::ofstream(sandboxRoot() / "local.jpg") << "picture";
    auto assetImage = gridTestImage(7);
    display->setImageUploaders({ZUNImageUploader::initWithImage(images[0]),
                                ZUNImageUploader::initWithURL(NSURL::URLWithString(onService)),
                                ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCImageAsset>(assetImage)),
                                ZUNImageUploader::initWithURL(local), nullptr});
    window->layoutIfNeeded();
    std::vector<CGRect> returns;
    display->dismissImageWithRectBlock = [&](CGRect rect) { returns.push_back(rect); };

    display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(2, 0));
    ASSERT_EQ(browsers.made.size(), 1u);
    const auto browser = browsers.made[0];
    EXPECT_EQ(browser->startIndex, 2);
    EXPECT_EQ(display->presentingIndex, 2);
    ASSERT_EQ(browser->models.size(), 5u) << "one model per uploader, an empty one for none";
    EXPECT_EQ(browser->models[0]->image, images[0]);
    EXPECT_EQ(browser->models[1]->icon, std::optional<std::string>(onService));
    EXPECT_EQ(browser->models[2]->image, assetImage);
    EXPECT_EQ(browser->models[3]->icon, std::optional<std::string>(local.absoluteString()));
    EXPECT_FALSE(browser->models[4]->icon || browser->models[4]->image);
    EXPECT_EQ(browser->shown, FakePhotoBrowserScreen::Shown::Zoom);
    EXPECT_EQ(browser->presenter, owner);
    EXPECT_EQ(browser->zoomSource, display);
    EXPECT_EQ(display->presentedBrowser(), browser->controller);

    // Closed by a tap on the fifth photo: the grid brings that item into view
    // and names its frame.
    browser->index = 4;
    ASSERT_TRUE(browser->willExitByTapped);
    browser->willExitByTapped();
    const CGRect fifth = grid->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0))->frame();
    EXPECT_EQ(returns, std::vector<CGRect>{fifth});
    EXPECT_TRUE(CGRectContainsRect(grid->bounds(), fifth));

    owner->dismissViewControllerAnimated(false, nullptr);
    display->presentImageWithImageZoomTransition = false;
    display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(0, 0));
    ASSERT_EQ(browsers.made.size(), 2u);
    EXPECT_EQ(browsers.made[1]->shown, FakePhotoBrowserScreen::Shown::CrossDissolve);
}

TEST_F(ImageUploaderGridInWindow, WithoutTheBrowserATapShowsNotAvailable) {
    ZUNAppEventLog::shared().clear();
    display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(1, 0));
    EXPECT_FALSE(owner->presentedViewController());
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNPhotoBrowserNotAvailable));
    const auto lines = ZUNAppEventLog::shared().linesOfPhase("event");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].status, ZUNAppEventLog::Status::NotAvailable);
}

TEST_F(ImageUploaderGridInWindow, ZoomImagePrefersTheFullPictureInMemory) {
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

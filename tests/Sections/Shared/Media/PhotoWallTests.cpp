#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "../../../General/Media/MediaTestSupport.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/StyleSheets/Areas/ZUNPhotosViewerStyleSheet.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/View/ZUNPhotosWallCollectionViewCell.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotosWallViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

namespace {

std::shared_ptr<ZUNWebImageModel> wallPhoto(std::shared_ptr<UIImage> image) {
    auto model = std::make_shared<ZUNWebImageModel>();
    model->image = std::move(image);
    return model;
}

// The image view's pan animation, if one runs.
std::shared_ptr<CAAnimation> panAnimation(const ZUNPhotosWallCollectionViewCell& cell) {
    auto layer = cell.imageView()->layer();
    for (const auto& key : layer->animationKeys()) {
        if (auto animation = layer->animationForKey(key)) return animation;
    }
    return nullptr;
}

class PhotoWall : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    void show(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        window->layoutIfNeeded();
        runUntilIdle();
    }
    static std::shared_ptr<ZUNPhotosWallCollectionViewCell> tile(
        const std::shared_ptr<ZUNPhotosWallViewController>& wall, long index) {
        return std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(
            wall->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
};

TEST_F(PhotoWall, TilesFollowTheArrangementOfTheCount) {
    using Tile = std::array<unsigned long, 4>;
    struct Case {
        long count;
        std::vector<Tile> tiles;
    } cases[] = {
        {1, {{0, 0, 3, 3}}},
        {2, {{0, 0, 3, 3}, {3, 0, 3, 3}}},
        {3, {{0, 0, 4, 4}, {4, 0, 2, 2}, {4, 2, 2, 2}}},
        {4, {{0, 0, 3, 3}, {3, 0, 3, 3}, {0, 3, 3, 3}, {3, 3, 3, 3}}},
        {5, {{0, 0, 4, 4}, {4, 0, 2, 2}, {4, 2, 2, 2}, {0, 4, 2, 2}, {2, 4, 2, 2}}},
        {7, {{0, 0, 4, 4}, {4, 0, 2, 2}, {4, 2, 2, 2}, {0, 4, 2, 2}, {2, 4, 2, 2}, {4, 4, 2, 2}, {0, 6, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        for (std::size_t i = 0; i < c.tiles.size(); ++i) {
            auto item = ZUNPhotosWallViewController::collectionViewGridLayoutItemForItem(static_cast<long>(i), c.count);
            ASSERT_TRUE(item);
            EXPECT_EQ((Tile{item->x, item->y, item->xSpan, item->ySpan}), c.tiles[i]) << "tile " << i;
        }
    }
    EXPECT_FALSE(ZUNPhotosWallViewController::collectionViewGridLayoutItemForItem(0, 0));

    // On the 375-point screen: six units of 55 and seven gaps fill the width.
    const auto& sheet = ZUNPhotosViewerStyleSheet::currentStyleSheet();
    EXPECT_EQ(sheet->photosWallGridSize(), 55);
    EXPECT_NEAR(sheet->photosWallGridSpacing(), 45.0 / 7, 1e-9);
    std::vector<std::shared_ptr<ZUNWebImageModel>> photos;
    for (int i = 0; i < 3; ++i) photos.push_back(wallPhoto(mediaTestImage(10, 10)));
    auto wall = ZUNPhotosWallViewController::initWithPhotos(photos);
    show(wall);
    const double gap = 45.0 / 7;
    const CGRect big =
        wall->collectionView()->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))->frame();
    EXPECT_NEAR(big.origin.x, gap, 1e-9);
    EXPECT_NEAR(big.size.width, 4 * 55 + 3 * gap, 1e-9);
    const CGRect right =
        wall->collectionView()->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0))->frame();
    EXPECT_NEAR(CGRectGetMaxX(right), 375 - gap, 1e-9) << "the last column ends one gap inside the edge";
}

TEST_F(PhotoWall, TilesFitTheirPhotoAndPanOnlyWhenItOverflowsEnough) {
    struct Case {
        const char* name;
        CGSize image;
        bool eligible;
        CGRect frame;            // the image view in the 100 × 100 tile
        double duration;         // of the pan; 0: none
        CGPoint centreAfterPan;  // of the image view
    } cases[] = {
        {"square: centred, still", {40, 40}, false, {{0, 0}, {100, 100}}, 0, {50, 50}},
        {"1.19 wide: centred, still", {119, 100}, false, {{-9.5, 0}, {119, 100}}, 0, {50, 50}},
        {"1.2 wide: in the corner, pans", {120, 100}, true, {{0, 0}, {120, 100}}, 0.2 / 0.8, {40, 50}},
        {"1.5 wide: pans for 0.625 s", {150, 100}, true, {{0, 0}, {150, 100}}, 0.625, {25, 50}},
        {"tall: pans down to its bottom", {100, 200}, true, {{0, 0}, {100, 200}}, 1.25, {50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<ZUNPhotosWallCollectionViewCell>(CGRectMake(0, 0, 100, 100));
        cell->layoutIfNeeded();
        cell->setImage(std::make_shared<UIImage>(c.image, 1));
        EXPECT_EQ(cell->eligibleForAnimation(), c.eligible);
        EXPECT_EQ(cell->imageView()->frame(), c.frame);
        cell->animate();
        auto animation = panAnimation(*cell);
        if (c.duration == 0) {
            EXPECT_FALSE(animation);
        } else {
            ASSERT_TRUE(animation);
            EXPECT_NEAR(animation->duration, c.duration, 1e-9);
        }
        EXPECT_EQ(cell->imageView()->center(), c.centreAfterPan);
        if (c.eligible && c.image.width > 120) {
            // Each pan ends at an edge: the next one runs back the other way.
            advance(2);
            cell->animate();
            EXPECT_EQ(cell->imageView()->frame().origin, CGPointZero);
        }
    }
    // Without image the view fills the tile; highlight and selection show the mask.
    auto cell = std::make_shared<ZUNPhotosWallCollectionViewCell>(CGRectMake(0, 0, 80, 60));
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->eligibleForAnimation());
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(0, 0, 80, 60));
    EXPECT_TRUE(cell->highlightedView()->isHidden());
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->highlightedView()->isHidden());
    cell->setHighlighted(false);
    cell->setSelected(true);
    EXPECT_FALSE(cell->highlightedView()->isHidden());
}

TEST_F(PhotoWall, TheTimerPansOneEligibleVisibleTileEachPeriod) {
    // An empty wall starts its timer when it comes on screen; its ticks do nothing.
    auto empty = ZUNPhotosWallViewController::initWithPhotos({});
    EXPECT_FALSE(empty->animationTimer());
    show(empty);
    EXPECT_EQ(empty->collectionView()->numberOfItemsInSection(0), 0);
    ASSERT_TRUE(empty->animationTimer());
    EXPECT_DOUBLE_EQ(empty->animationTimer()->timeInterval(), 4.0);
    advance(8.5);
    runUntilIdle();

    // Of a square and a wide photo only the wide one pans, every 4 s.
    auto wall = ZUNPhotosWallViewController::initWithPhotos(
        {wallPhoto(mediaTestImage(40, 40)), wallPhoto(mediaTestImage(300, 100))});
    ASSERT_TRUE(wall->animationTimer()) << "photos given at creation start the timer";
    show(wall);
    auto square = tile(wall, 0), wide = tile(wall, 1);
    ASSERT_TRUE(square && wide);
    EXPECT_FALSE(square->eligibleForAnimation());
    ASSERT_TRUE(wide->eligibleForAnimation());
    const CGPoint start = wide->imageView()->center();
    advance(3.9);
    runUntilIdle();
    EXPECT_EQ(wide->imageView()->center(), start);
    advance(0.2);
    runUntilIdle();
    EXPECT_LT(wide->imageView()->center().x, start.x) << "panned towards its right edge";
    EXPECT_FALSE(panAnimation(*square));
    EXPECT_EQ(square->imageView()->frame(), square->contentView()->bounds());

    // Leaving the screen stops the timer; the timer does not keep the wall.
    wall->viewWillDisappear(false);
    EXPECT_FALSE(wall->animationTimer());
    wall->setPhotos({wallPhoto(mediaTestImage(300, 100))});
    auto timer = wall->animationTimer();
    ASSERT_TRUE(timer) << "photos set restart it";
    std::weak_ptr<ZUNPhotosWallViewController> weakWall = wall;
    window->setRootViewController(nullptr);
    wall.reset();
    runUntilIdle();
    EXPECT_FALSE(weakWall.lock());
}

TEST_F(PhotoWall, ATapOpensTheAlbumBrowserAndClosingLandsOnTheLastPhoto) {
    FakeHTTPServer server;
    server.route("GET", "/last.png", mediaTestAnswer(mediaTestPNG(90, 60)));
    std::vector<std::shared_ptr<ZUNWebImageModel>> photos;
    for (int i = 0; i < 19; ++i) photos.push_back(wallPhoto(mediaTestImage(40 + i, 40)));
    auto last = std::make_shared<ZUNWebImageModel>();
    last->icon = server.URL("/last.png");
    photos.push_back(last);
    auto wall = ZUNPhotosWallViewController::initWithPhotos(photos);
    std::vector<long> touched;
    wall->setPhotoTouchedBlock([&](long index) { touched.push_back(index); });
    show(wall);

    const CGRect second =
        wall->collectionView()->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->frame();
    ASSERT_TRUE(
        PlatformTouchSimulator::tap(wall->collectionView(), CGPointMake(CGRectGetMidX(second), CGRectGetMidY(second))));
    auto browser =
        std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(wall->presentedViewController());
    ASSERT_TRUE(browser) << "the album browser";
    EXPECT_EQ(touched, std::vector<long>{1});
    EXPECT_FALSE(wall->animationTimer()) << "a tap stops the panning";
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationCustom) << "the zoom transition";
    EXPECT_EQ(wall->imageZoomTransitionSourceImage(), photos[1]->image);
    EXPECT_EQ(wall->imageZoomTransitionSourceImageFrame(), wall->collectionView()->convertRect(second, nullptr));
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(browser->currentIndex(), 1);

    // The user ends on the last photo, off the wall's screen.
    browser->scrollToIndex(19, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return browser->currentImage() != nullptr; }));
    const auto shown = browser->currentImage();
    const std::size_t requests = server.requestCount();
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->setState(UIGestureRecognizerStateEnded);
    browser->tapGestureRecogized(recognizer);
    EXPECT_EQ(last->image, shown) << "the model keeps the browser's image";
    const CGRect lastTile =
        wall->collectionView()->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(19, 0))->frame();
    EXPECT_TRUE(CGRectContainsRect(wall->collectionView()->bounds(), lastTile)) << "scrolled to its tile";
    EXPECT_TRUE(wall->collectionView()->indexPathsForSelectedItems().empty());
    auto cell = tile(wall, 19);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->image(), shown) << "the reloaded tile shows it";
    const CGRect drawn = cell->imageView()->frame();
    EXPECT_NEAR(CGRectGetMidX(drawn), CGRectGetMidX(cell->contentView()->bounds()), 1e-9) << "centred for the zoom-out";
    EXPECT_EQ(
        wall->imageZoomTransitionSourceImageForContext(Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 19}}),
        shown);
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(wall->presentedViewController());
    EXPECT_EQ(server.requestCount(), requests) << "no new download for the tile";
    EXPECT_TRUE(wall->animationTimer()) << "closing restarts the panning";
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeArticleListRoutes.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNGalleryCollectionViewCell.h"
#include "Sections/Shared/Discovery/ViewController/ZUNGalleryViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Gallery = ZUNGalleryViewController;
using Cell = ZUNGalleryCollectionViewCell;

std::shared_ptr<ZUNGalleryNewsModel> albumModel(const Json& object) {
    return JSONAdapter::modelOfClass<ZUNGalleryNewsModel>(object);
}

// A title of n characters: long ones need two lines in a grid item.
std::string titleOfLength(int n) {
    return std::string(static_cast<std::size_t>(n), 'W');
}

class GalleryCell : public ApplicationServerTest {};

TEST_F(GalleryCell, FillsTitleCountAndCoverFromTheAlbumOrItsKeptThumbnail) {
    auto picture = imageWithColor(*UIColor::redColor(), CGSizeMake(8, 8));
    struct Case {
        const char* name;
        int pictures;
        bool thumbnail;
        const char* count;
    };
    const Case cases[] = {
        {"no pictures: count 0, placeholder, nothing loaded", 0, false, "0"},
        {"three pictures: the first cover loads", 3, false, "3"},
        {"a kept thumbnail shows at once, nothing loaded", 2, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto album = albumModel(FakeArticleListRoutes::album("a1", "春日", c.pictures));
        ASSERT_TRUE(album);
        if (c.thumbnail) album->thumbnailImage = picture;
        auto cell = std::make_shared<Cell>(CGRectMake(0, 0, 160, 180));
        cell->updateCellInfoForData(album);
        EXPECT_EQ(cell->titleLabel()->text(), "春日");
        EXPECT_EQ(cell->albumCountLabel()->text(), c.count);
        const auto url = imageURL(*cell->iconImageView());
        if (c.pictures > 0 && !c.thumbnail) {
            ASSERT_TRUE(url);
            EXPECT_EQ(url->absoluteString(), album->gallery.front());
        } else {
            EXPECT_FALSE(url);
        }
        if (c.thumbnail) {
            EXPECT_EQ(cell->iconImageView()->image(), picture);
        }
        EXPECT_NE(cell->iconImageView()->image(), nullptr);  // cover or placeholder
    }
}

TEST_F(GalleryCell, ALoadedCoverIsKeptOnTheAlbumAndAReusedCellDropsTheEarlierLoad) {
    auto picture = imageWithColor(*UIColor::blueColor(), CGSizeMake(8, 8));
    auto album = albumModel(FakeArticleListRoutes::album("a1", "春日", 1));
    ZUNImageCache::sharedImageCache()->storeImage(
        picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(album->gallery.front())));
    auto cell = std::make_shared<Cell>(CGRectMake(0, 0, 160, 180));
    cell->updateCellInfoForData(album);
    ASSERT_TRUE(runUntil([&] { return album->thumbnailImage != nullptr; }, 10));
    EXPECT_EQ(cell->thumbnailImage(), album->thumbnailImage);
    // The next fill of the same album needs no load.
    auto again = std::make_shared<Cell>(CGRectMake(0, 0, 160, 180));
    again->updateCellInfoForData(album);
    EXPECT_FALSE(imageURL(*again->iconImageView()));
    EXPECT_EQ(again->iconImageView()->image(), album->thumbnailImage);
    // Reused for an album without pictures: no load of the earlier one lands.
    auto other = albumModel(FakeArticleListRoutes::album("a2", "夏夜", 2));
    auto empty = albumModel(FakeArticleListRoutes::album("a3", "秋", 0));
    auto reused = std::make_shared<Cell>(CGRectMake(0, 0, 160, 180));
    reused->updateCellInfoForData(other);
    reused->updateCellInfoForData(empty);
    EXPECT_FALSE(imageURL(*reused->iconImageView()));
    runUntilIdle();
    EXPECT_EQ(other->thumbnailImage, nullptr);
}

TEST_F(GalleryCell, HighlightAndSelectionShareOneLayerOverTheCover) {
    auto cell = std::make_shared<Cell>(CGRectMake(0, 0, 160, 180));
    EXPECT_EQ(cell->coverHighlightLayer(), nullptr);
    cell->setHighlighted(true);
    auto layer = cell->coverHighlightLayer();
    ASSERT_TRUE(layer);
    cell->setSelected(true);
    EXPECT_EQ(cell->coverHighlightLayer(), layer);
    EXPECT_FALSE(layer->isHidden());
    const auto& sublayers = cell->contentView()->layer()->sublayers();
    EXPECT_EQ(std::count(sublayers.begin(), sublayers.end(), layer), 1);
    EXPECT_EQ(sublayers.back(), layer);
    EXPECT_EQ(layer->frame().size.width, cell->iconImageView()->bounds().size.width);
    EXPECT_EQ(layer->frame().size.height, cell->iconImageView()->bounds().size.height);
    cell->setSelected(false);
    EXPECT_TRUE(layer->isHidden());
}

class GalleryPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        Gallery::registerScreen();
        ZUNMediaScreens::registerScreens();
    }
    std::shared_ptr<Gallery> open(const Json& params = {{"game_code", "g1"}}) {
        auto page = Gallery::initWithEntryParams(params);
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return page;
    }
    static std::vector<Json> albums(int count, const std::string& prefix = "a") {
        std::vector<Json> list;
        for (int i = 0; i < count; ++i)
            list.push_back(FakeArticleListRoutes::album(prefix + std::to_string(i), "相册", 1));
        return list;
    }
    CGSize sizeAt(const std::shared_ptr<Gallery>& page, NSInteger item) {
        auto collection = page->collectionView();
        return *page->sizeForItemAtIndexPath(*collection, *collection->collectionViewLayout(),
                                             NSIndexPath::indexPathForItem(item, 0));
    }

    FakeArticleListRoutes routes{server};
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(GalleryPage, AnAlbumListEntryOpensTheGameAlbumsWithTheEntryTitle) {
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(
        {{"type", "album_list"}, {"params", {{"game_code", "g 1"}}}, {"title", "精美相册"}});
    auto page = std::dynamic_pointer_cast<Gallery>(screen);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->gameCode(), "g 1");
    EXPECT_EQ(page->title(), "精美相册");
    routes.serveAlbums("g 1", albums(3));
    navigation = UINavigationController::initWithRootViewController(page);
    page->view();
    ASSERT_TRUE(runUntil([&] { return page->albums().size() == 3; }, 10));
    EXPECT_EQ(routes.pagesAsked(FakeArticleListRoutes::albumsPath("g 1")), (std::vector<std::pair<int, int>>{{0, 10}}));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(GalleryPage, PagesDriveThePlaceholderFirstAndTheFooterAfter) {
    struct Case {
        const char* name;
        int total;
        std::size_t firstShown;
        long placeholder;  // status after the first page; -1 hidden
        bool loadsMore;    // a full first page: the footer asks for the next
        std::size_t finalShown;
        unsigned finalFooter;
    };
    const Case cases[] = {
        {"no album: the empty placeholder", 0, 0, ZUNLoadingView::Empty, false, 0, 0},
        {"4 albums: shown, footer left as it was, then nothing more", 4, 4, -1, true, 4, 3},
        {"13 albums: a full page, then the last 3", 13, 10, -1, true, 13, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.serveAlbums("g1", albums(c.total));
        auto page = open();
        ASSERT_TRUE(runUntil(
            [&] {
                return page->albums().size() == c.firstShown &&
                       (c.firstShown > 0 || page->loadingView()->status() == ZUNLoadingView::Empty);
            },
            10));
        EXPECT_EQ(page->albums().size(), c.firstShown);
        EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(c.firstShown));
        if (c.placeholder == -1) {
            // Hidden, or never shown (an answer in the URL cache runs no hook).
            EXPECT_TRUE(page->loadingView()->superview() == nullptr || page->loadingView()->isHidden());
        } else {
            EXPECT_EQ(page->loadingView()->status(), c.placeholder);
        }
        EXPECT_EQ(zun_infiniteScrollingState(*page->collectionView()), 0u);
        if (c.loadsMore) {
            const std::size_t askedBefore = routes.pagesAsked(FakeArticleListRoutes::albumsPath("g1")).size();
            zun_triggerInfiniteScrolling(*page->collectionView());
            ASSERT_TRUE(
                runUntil([&] { return zun_infiniteScrollingState(*page->collectionView()) == c.finalFooter; }, 10));
            const auto asked = routes.pagesAsked(FakeArticleListRoutes::albumsPath("g1"));
            ASSERT_EQ(asked.size(), askedBefore + 1);
            EXPECT_EQ(asked.back(), (std::pair<int, int>{static_cast<int>(c.firstShown), 10}));
        }
        EXPECT_EQ(page->albums().size(), c.finalShown);
        EXPECT_EQ(page->start(), static_cast<std::int64_t>(c.finalShown));
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(GalleryPage, AFailedFirstPageOffersARetryAndAFailedLaterPageTheFooterRetry) {
    routes.serveAlbums("g1", albums(12));
    server.setFailure("GET", FakeArticleListRoutes::albumsPath("g1"), FakeApplicationServer::Failure::ServerErrorHTML);
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    server.setFailure("GET", FakeArticleListRoutes::albumsPath("g1"), FakeApplicationServer::Failure::None);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->albums().size() == 10; }, 10));
    server.setFailure("GET", FakeArticleListRoutes::albumsPath("g1"), FakeApplicationServer::Failure::ServerErrorHTML);
    zun_triggerInfiniteScrolling(*page->collectionView());
    ASSERT_TRUE(runUntil([&] { return zun_infiniteScrollingState(*page->collectionView()) == 4u; }, 10));
    EXPECT_EQ(page->start(), 10);
    EXPECT_EQ(page->albums().size(), 10u);
}

TEST_F(GalleryPage, AReloadWhileALaterPageIsOnItsWayDropsThatPage) {
    routes.serveAlbums("g1", albums(20));
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->albums().size() == 10; }, 10));
    server.holdRoute("GET", FakeArticleListRoutes::albumsPath("g1"));
    zun_triggerInfiniteScrolling(*page->collectionView());  // asks 10..19, held
    page->queryData();                                      // asks 0..9, held too
    ASSERT_TRUE(server.waitForRequests(3));
    server.releaseRoute("GET", FakeArticleListRoutes::albumsPath("g1"));
    ASSERT_TRUE(runUntil(
        [&] {
            return routes.pagesAsked(FakeArticleListRoutes::albumsPath("g1")).size() == 3 && page->start() == 10 &&
                   page->loadingView()->superview() == nullptr;
        },
        10));
    // The later page's held answer arrives (and is dropped) before nothing is under way.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(page->albums().size(), 10u);
    EXPECT_EQ(page->start(), 10);
}

TEST_F(GalleryPage, ItemSizesOnANarrowScreenMatchWithinARowWhicheverIsAskedFirst) {
    PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    const double width = (320 - 368.0 / 9) / 2;
    EXPECT_NEAR(Gallery::itemWidthForGridWidth(320), 139.5555, 1e-3);
    const double cover = width * 0.71875;
    EXPECT_NEAR(cover, 100.3055, 1e-3);
    const double line = UIFont::systemFontOfSize(320 * 28.0 / 720)->lineHeight();
    // Rows: (one line, two lines), (two, one), a last one alone with one line.
    std::vector<Json> list = {FakeArticleListRoutes::album("a0", "短", 1),
                              FakeArticleListRoutes::album("a1", titleOfLength(40), 1),
                              FakeArticleListRoutes::album("a2", titleOfLength(40), 1),
                              FakeArticleListRoutes::album("a3", "短", 1), FakeArticleListRoutes::album("a4", "短", 1)};
    routes.serveAlbums("g1", list);
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->albums().size() == 5; }, 10));
    page->collectionView()->setFrame(CGRectMake(0, 0, 320, 568));
    // Emptied the cache by a new first page; ask out of order.
    page->reloadData(page->albums());
    const std::vector<NSInteger> order = {1, 0, 3, 2, 4};
    std::map<NSInteger, CGSize> sizes;
    for (NSInteger item : order) sizes[item] = sizeAt(page, item);
    for (NSInteger item = 0; item < 5; ++item) EXPECT_NEAR(sizes[item].width, width, 1e-9);
    EXPECT_NEAR(sizes[0].height, cover + 2 * line, 1e-9);
    EXPECT_NEAR(sizes[1].height, cover + 2 * line, 1e-9);
    EXPECT_NEAR(sizes[2].height, cover + 2 * line, 1e-9);
    EXPECT_NEAR(sizes[3].height, cover + 2 * line, 1e-9);
    EXPECT_NEAR(sizes[4].height, cover + line, 1e-9);
    // Cached by index: asked again, the same sizes.
    for (NSInteger item : order) EXPECT_EQ(page->cachedItemSize(item)->height, sizes[item].height);
    // The lone album gets a neighbour with a two-line title: its row grows.
    page->addMoreData({albumModel(FakeArticleListRoutes::album("a5", titleOfLength(40), 1))});
    EXPECT_NEAR(sizeAt(page, 4).height, cover + 2 * line, 1e-9);
    EXPECT_NEAR(sizeAt(page, 5).height, cover + 2 * line, 1e-9);
    EXPECT_EQ(page->cachedItemSize(0)->height, sizes[0].height);
}

TEST_F(GalleryPage, ATapOpensTheAlbumBrowserWithTheAlbumTextAndTheSelectionClearsOnReturn) {
    routes.serveAlbums("g1", {FakeArticleListRoutes::album("a0", "春日", 2, "春天的照片"),
                              FakeArticleListRoutes::album("a1", "夏夜", 2)});
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->albums().size() == 2; }, 10));
    struct Case {
        NSInteger item;
        const char* desc;
    };
    for (const Case& c : {Case{0, "春天的照片"}, Case{1, "夏夜"}}) {
        SCOPED_TRACE(c.item);
        page->collectionView()->selectItemAtIndexPath(NSIndexPath::indexPathForItem(c.item, 0), false, {});
        page->didSelectItemAtIndexPath(*page->collectionView(), NSIndexPath::indexPathForItem(c.item, 0));
        advance(1);
        auto browser =
            std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(navigation->topViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->defaultDesc(), c.desc);
        navigation->popViewControllerAnimated(true);
        advance(1);
        EXPECT_TRUE(page->collectionView()->indexPathsForSelectedItems().empty());
    }
}

}  // namespace

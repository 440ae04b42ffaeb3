#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Controls/ZUNScaleImageButton.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"
#include "Sections/Zones/SingleGame/ZUNSABannerCell.h"
#include "Sections/Zones/SingleGame/ZUNSAColumnCell.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

// A picture put in the image cache's memory under its URL, so it loads
// without a network.
std::string cachedPicture(const std::string& name) {
    const std::string url = "https://img.example.com/zones/" + name + ".png";
    ZUNImageCache::sharedImageCache()->storeImage(
        UIImage::imageNamed("radiobox_checked"),
        ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(url)));
    return url;
}

// Nothing listens on port 9: the load fails.
std::string unreachablePicture(const std::string& name) {
    return "http://127.0.0.1:9/zones/" + name + ".png";
}

std::shared_ptr<ZUNSAColumnModel> columns(const std::vector<std::pair<std::string, std::string>>& titlesAndIcons) {
    auto model = std::make_shared<ZUNSAColumnModel>();
    for (const auto& [title, icon] : titlesAndIcons) {
        auto item = std::make_shared<ZUNSAColumnItemModel>();
        item->identifier = title;
        item->title = title;
        item->iconURL = icon;
        model->columnItems.push_back(item);
    }
    return model;
}

std::shared_ptr<ZUNSABannerModel> banners(int count) {
    auto model = std::make_shared<ZUNSABannerModel>();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<ZUNSABannerItemModel>();
        item->identifier = "banner" + std::to_string(i);
        item->iconURL = cachedPicture("banner" + std::to_string(i));
        model->bannerItems.push_back(item);
    }
    return model;
}

std::string imageName(const std::shared_ptr<UIImage>& image) {
    return image && image->name() ? *image->name() : std::string();
}

// A 375-point screen: W × n / 720 lengths are not whole points.
class ZoneSectionCells : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
    }
    static CGFloat n(CGFloat units) { return 375.0 * units / 720.0; }
    std::shared_ptr<ZUNSAColumnCell> columnCell() {
        auto cell = ZUNDiscoveryCell::makeFromLayoutFile<ZUNSAColumnCell>(CGRectMake(0, 0, 375, n(240)));
        window->addSubview(cell);
        return cell;
    }
    std::shared_ptr<ZUNSABannerCell> bannerCell() {
        auto cell = ZUNDiscoveryCell::makeFromLayoutFile<ZUNSABannerCell>(CGRectMake(0, 0, 375, n(220)));
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            runUntilIdle();
            window->layoutIfNeeded();
        }
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
};

TEST_F(ZoneSectionCells, ColumnButtonsSpreadByCountAndOnlyFourShow) {
    const CGFloat d = n(110);
    const CGFloat fourSpacing = (375 - 4 * d - 28.444444444444443) / 3;
    struct Case {
        int count;
        std::vector<CGFloat> leadings;
    };
    const Case cases[] = {
        {1, {(375 - d) / 2}},
        {2, {(375 - 2 * d) / 3, d + 2 * (375 - 2 * d) / 3}},
        {3, {(375 - 3 * d) / 4, d + 2 * (375 - 3 * d) / 4, 2 * d + 3 * (375 - 3 * d) / 4}},
        {4,
         {14.222222222222221, 14.222222222222221 + d + fourSpacing, 14.222222222222221 + 2 * (d + fourSpacing),
          14.222222222222221 + 3 * (d + fourSpacing)}},
        {6,
         {14.222222222222221, 14.222222222222221 + d + fourSpacing, 14.222222222222221 + 2 * (d + fourSpacing),
          14.222222222222221 + 3 * (d + fourSpacing)}},
    };
    auto cell = columnCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < c.count; ++i)
            items.emplace_back("栏目" + std::to_string(i), cachedPicture("c" + std::to_string(i)));
        cell->updateInfo(columns(items));
        cell->layoutIfNeeded();
        for (size_t k = 0; k < 4; ++k) {
            const auto& button = cell->buttonAtIndex(k);
            const auto& label = cell->labelAtIndex(k);
            const bool shown = k < c.leadings.size();
            EXPECT_EQ(button->isHidden(), !shown) << k;
            EXPECT_EQ(label->isHidden(), !shown) << k;
            EXPECT_EQ(button->tag(), static_cast<long>(k));
            if (!shown) continue;
            EXPECT_NEAR(button->frame().origin.x, c.leadings[k], 0.5) << k;
            EXPECT_NEAR(button->frame().origin.y, n(46), 0.5);
            EXPECT_NEAR(button->frame().size.width, d, 0.5);
            EXPECT_NEAR(button->frame().size.height, d, 0.5);
            EXPECT_EQ(label->text(), std::optional<std::string>("栏目" + std::to_string(k)));
            EXPECT_NEAR(label->frame().size.height, 15, 0.5);
            EXPECT_NEAR(label->frame().size.width, 375 * 0.25, 0.5);
            EXPECT_NEAR(label->center().x, button->center().x, 0.5);
            EXPECT_NEAR(CGRectGetMinY(label->frame()), CGRectGetMaxY(button->frame()) + 3.5555555555555554, 0.5);
        }
    }
}

// A picture that does not load: a title of the table picks the built-in
// pair; another title keeps the placeholder. A loaded picture stays.
TEST_F(ZoneSectionCells, ColumnFallbackPictureByTitle) {
    auto cell = columnCell();
    cell->updateInfo(columns({{"竞技场攻略", unreachablePicture("a")},
                              {"别的栏目", unreachablePicture("b")},
                              {"布阵攻略", cachedPicture("c")}}));
    EXPECT_EQ(imageName(cell->buttonAtIndex(0)->imageForState(UIControlStateNormal)), "btn_formation_normal");
    ASSERT_TRUE(runUntil(
        [&] { return imageName(cell->buttonAtIndex(0)->imageForState(UIControlStateNormal)) == "btn_arena_normal"; }));
    EXPECT_EQ(imageName(cell->buttonAtIndex(0)->imageForState(UIControlStateHighlighted)), "btn_arena_pressed");
    settle();
    EXPECT_EQ(imageName(cell->buttonAtIndex(1)->imageForState(UIControlStateNormal)), "btn_formation_normal");
    EXPECT_EQ(imageName(cell->buttonAtIndex(2)->imageForState(UIControlStateNormal)), "radiobox_checked");
}

TEST_F(ZoneSectionCells, ColumnTapReportsItsIndexAndIgnoresSelection) {
    auto cell = columnCell();
    cell->updateInfo(columns({{"一", cachedPicture("1")}, {"二", cachedPicture("2")}, {"三", cachedPicture("3")}}));
    cell->layoutIfNeeded();
    std::vector<long> tapped;
    cell->setItemActionBlock([&](const std::shared_ptr<UIControl>& control, long index) {
        EXPECT_EQ(control, cell->buttonAtIndex(static_cast<size_t>(index)));
        tapped.push_back(index);
    });
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->buttonAtIndex(2)));
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->buttonAtIndex(0)));
    EXPECT_EQ(tapped, (std::vector<long>{2, 0}));
    cell->setSelected(true);
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
}

// Two items a page; page i holds items 2i and 2i + 1.
TEST_F(ZoneSectionCells, BannerPagesDotsAndTurning) {
    struct Case {
        int items;
        long pages;
        bool dotsHidden;
        bool turning;
    };
    for (const Case& c :
         {Case{1, 1, true, false}, Case{2, 1, true, false}, Case{3, 2, false, true}, Case{5, 3, false, true}}) {
        SCOPED_TRACE(c.items);
        auto cell = bannerCell();
        auto model = banners(c.items);
        cell->updateInfo(model);
        EXPECT_EQ(cell->bannerModel(), model);
        EXPECT_EQ(cell->bannerPlaceholdSwipeView()->numberOfItems(), c.pages);
        EXPECT_EQ(cell->pageControl()->numberOfPages(), c.pages);
        EXPECT_EQ(cell->pageControl()->isHidden(), c.dotsHidden);
        EXPECT_EQ(cell->bannerPlaceholdSwipeView()->pagingAutoscroll(), c.turning ? 3.0 : 0.0);
        EXPECT_EQ(cell->bannerPlaceholdSwipeView()->pagingAutoscrollTimer() != nullptr, c.turning);
        cell->removeFromSuperview();
    }
}

TEST_F(ZoneSectionCells, BannerButtonsPlacesAndIndexes) {
    auto cell = bannerCell();
    const auto model = banners(3);  // the cell holds its model weakly
    cell->updateInfo(model);
    settle();
    const auto& strip = cell->bannerPlaceholdSwipeView();
    auto page0 = strip->itemViewAtIndex(0);
    ASSERT_TRUE(page0);
    ASSERT_EQ(page0->subviews().size(), 2u);
    const CGFloat d = n(110);
    const CGFloat width = strip->bounds().size.width;
    const CGRect left = page0->subviews()[0]->frame();
    EXPECT_NEAR(left.origin.x, 14.222222222222221, 1e-9);
    EXPECT_NEAR(left.origin.y, n(46), 1e-9);
    EXPECT_NEAR(left.size.width, 2.8421052 * d, 1e-9);
    EXPECT_NEAR(left.size.height, d, 1e-9);
    EXPECT_NEAR(page0->subviews()[1]->frame().origin.x, width / 2 + (width - 4 * d - 28.444444444444443) / 6, 1e-9);
    EXPECT_TRUE(page0->subviews()[0]->layer()->animationForKey("ShowOpacity"));

    std::vector<long> tapped;
    cell->setItemActionBlock([&](const std::shared_ptr<UIControl>&, long index) { tapped.push_back(index); });
    ASSERT_TRUE(PlatformTouchSimulator::tap(page0->subviews()[1]));

    // The second page: item 2 on the left, nothing on the right.
    strip->scrollToItemAtIndex(1, 0);
    settle();
    auto page1 = strip->itemViewAtIndex(1);
    ASSERT_TRUE(page1);
    EXPECT_FALSE(page1->subviews()[0]->isHidden());
    EXPECT_EQ(page1->subviews()[0]->tag(), 2);
    EXPECT_TRUE(page1->subviews()[1]->isHidden());
    EXPECT_EQ(cell->pageControl()->currentPage(), 1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(page1->subviews()[0]));
    EXPECT_EQ(tapped, (std::vector<long>{1, 2}));
}

// A finger on a banner stops the turning until it lifts.
TEST_F(ZoneSectionCells, BannerTouchPausesTurning) {
    auto cell = bannerCell();
    const auto model = banners(4);
    cell->updateInfo(model);
    settle();
    auto button =
        std::dynamic_pointer_cast<UIControl>(cell->bannerPlaceholdSwipeView()->itemViewAtIndex(0)->subviews()[0]);
    ASSERT_TRUE(button);
    PlatformTouchSimulator touches(window);
    touches.down(button->convertPoint(CGPointMake(5, 5), nullptr));
    EXPECT_EQ(cell->bannerPlaceholdSwipeView()->pagingAutoscroll(), 0);
    touches.move(CGPointMake(5, 600));
    touches.up();
    EXPECT_EQ(cell->bannerPlaceholdSwipeView()->pagingAutoscroll(), 3.0);
    cell->pauseAutoscroll(true);
    EXPECT_FALSE(cell->bannerPlaceholdSwipeView()->pagingAutoscrollTimer());
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"
#include "Sections/Zones/SingleGame/ZUNSABannerCell.h"
#include "Sections/Zones/SingleGame/ZUNSAColumnCell.h"
#include "Sections/Zones/SingleGame/ZUNSANewsGroupModel.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCellInfo.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCollectionViewSectionHeader.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using CellInfo = ZUNSpecialAreaCellInfo;

std::shared_ptr<ZUNNewsModel> sectionArticle(const std::string& id, std::uint64_t views = 3) {
    return JSONAdapter::modelOfClass<ZUNNewsModel>(
        Json{{"style", "text"},
             {"title", "文章" + id},
             {"view_count", views},
             {"entry", {{"type", "article"}, {"params", {{"article_id", id}}}}}});
}

std::shared_ptr<ZUNSANewsGroupModel> sectionNews(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<ZUNNewsModel>> items;
    for (const auto& id : ids) items.push_back(sectionArticle(id));
    return std::make_shared<ZUNSANewsGroupModel>(items);
}

std::shared_ptr<ZUNSABannerModel> sectionBanners(const std::vector<std::string>& ids) {
    auto model = std::make_shared<ZUNSABannerModel>();
    for (const auto& id : ids) {
        auto item = std::make_shared<ZUNSABannerItemModel>();
        item->identifier = id;
        model->bannerItems.push_back(item);
    }
    return model;
}

std::shared_ptr<ZUNSAColumnModel> sectionColumns(const std::vector<std::string>& ids) {
    auto model = std::make_shared<ZUNSAColumnModel>();
    for (const auto& id : ids) {
        auto item = std::make_shared<ZUNSAColumnItemModel>();
        item->identifier = id;
        item->title = id;
        model->columnItems.push_back(item);
    }
    return model;
}

// The page's part: a collection that asks the cell info every question.
class Forwarder : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::shared_ptr<CellInfo> info;
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return info->numberOfSections(); }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override {
        return info->numberOfItemsInSection(section);
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override {
        return info->cellForItemAtIndexPath(indexPath);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView&,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override {
        return info->viewForSupplementaryElementOfKind(kind, indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return info->sizeForItemAtIndexPath(indexPath);
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        return info->referenceSizeForHeaderInSection(section);
    }
};

class ZoneSections : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        collection =
            UICollectionView::initWithFrame(CGRectMake(0, 0, 375, 600), std::make_shared<UICollectionViewFlowLayout>());
        collection->registerClass(
            [](CGRect frame) { return ZUNDiscoveryCell::makeFromLayoutFile<ZUNSAColumnCell>(frame); },
            ZUNSAColumnCell::kReuseIdentifier);
        collection->registerClass(
            [](CGRect frame) { return ZUNDiscoveryCell::makeFromLayoutFile<ZUNSABannerCell>(frame); },
            ZUNSABannerCell::kReuseIdentifier);
        collection->registerClass(
            [](CGRect frame) { return ZUNSpecialAreaCollectionViewSectionHeader::makeFromLayoutFile(frame); },
            UICollectionElementKindSectionHeader, ZUNSpecialAreaCollectionViewSectionHeader::kReuseIdentifier);
        info = CellInfo::initWithCollectionView(collection);
        forwarder->info = info;
        collection->setDataSource(forwarder);
        collection->setDelegate(forwarder);
        window->addSubview(collection);
        window->makeKeyAndVisible();
    }
    static std::vector<std::string> names(const std::vector<NSIndexPath>& paths) {
        std::vector<std::string> list;
        for (const auto& p : paths) list.push_back(std::to_string(p.section) + "." + std::to_string(p.item()));
        return list;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UICollectionView> collection;
    std::shared_ptr<CellInfo> info;
    std::shared_ptr<Forwarder> forwarder = std::make_shared<Forwarder>();
};

// Sections are taken in order, each only with items.
TEST_F(ZoneSections, SectionsInOrderOnlyWithItems) {
    info->updateCellInfoWithBanner(sectionBanners({}), sectionColumns({}), sectionNews({}), true);
    EXPECT_EQ(info->numberOfSections(), 0);
    info->updateCellInfoWithBanner(nullptr, sectionColumns({"c"}), sectionNews({"a", "b"}), true);
    ASSERT_EQ(info->numberOfSections(), 2);
    EXPECT_EQ(info->numberOfItemsInSection(0), 1);
    EXPECT_EQ(info->numberOfItemsInSection(1), 2);
    EXPECT_EQ(info->titleForHeaderInSection(0), "");
    EXPECT_EQ(info->titleForHeaderInSection(1), "每日推荐");
    EXPECT_EQ(info->referenceSizeForHeaderInSection(0), CGSizeZero);
    EXPECT_NEAR(info->referenceSizeForHeaderInSection(1).height, 375.0 * 50 / 720, 1e-9);
    EXPECT_NEAR(info->sizeForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)).height, 375.0 * 240 / 720, 1e-9);
    EXPECT_FALSE(info->itemForIndexPath(NSIndexPath::indexPathForItem(2, 1)));
    EXPECT_EQ(info->minimumLineSpacingForSectionAtIndex(0), 0);
    EXPECT_GT(info->minimumLineSpacingForSectionAtIndex(1), 0);
    // Only articles have separators.
    EXPECT_FALSE(info->shouldShowSeperatorForIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_TRUE(info->shouldShowSeperatorForIndexPath(NSIndexPath::indexPathForItem(0, 1)));

    collection->layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNSAColumnCell>(
        collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))));
    auto header = std::dynamic_pointer_cast<ZUNSpecialAreaCollectionViewSectionHeader>(
        collection->supplementaryViewForElementKind(UICollectionElementKindSectionHeader,
                                                    NSIndexPath::indexPathForItem(0, 1)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), std::optional<std::string>("每日推荐"));
    EXPECT_TRUE(header->moreButton()->isHidden());
    EXPECT_EQ(header->headerType(), 1);
}

// The differences of a refresh of the same game.
TEST_F(ZoneSections, BatchOfDifferences) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<NSObject>> from, to;
        std::vector<NSInteger> deleteSections, reloadSections, insertSections;
        std::vector<std::string> deleteItems, insertItems;
    };
    auto b1 = sectionBanners({"x", "y"});
    auto c1 = sectionColumns({"p", "q"});
    const Case cases[] = {
        {"articles a b c → b d c",
         {sectionNews({"a", "b", "c"})},
         {sectionNews({"b", "d", "c"})},
         {},
         {},
         {},
         {"0.0"},
         {"0.1"}},
        {"same banners, other columns",
         {b1, c1, sectionNews({"a"})},
         {sectionBanners({"x", "y"}), sectionColumns({"p", "r"}), sectionNews({"a"})},
         {},
         {1},
         {},
         {},
         {}},
        {"banners reordered", {b1}, {sectionBanners({"y", "x"})}, {}, {0}, {}, {}, {}},
        {"columns gone, banners new", {c1, sectionNews({"a"})}, {b1, sectionNews({"a"})}, {0}, {}, {0}, {}, {}},
        {"articles gone", {b1, sectionNews({"a"})}, {sectionBanners({"x", "y"})}, {1}, {}, {}, {}, {}},
        {"articles new", {b1}, {b1, sectionNews({"a"})}, {}, {}, {1}, {}, {}},
        {"appended and dropped",
         {sectionNews({"a", "b"})},
         {sectionNews({"b", "c", "d"})},
         {},
         {},
         {},
         {"0.0"},
         {"0.1", "0.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto update = CellInfo::batchUpdateForCollectionView(c.from, c.to);
        EXPECT_EQ(update.deleteSections, c.deleteSections);
        EXPECT_EQ(update.reloadSections, c.reloadSections);
        EXPECT_EQ(update.insertSections, c.insertSections);
        EXPECT_EQ(names(update.deleteItems), c.deleteItems);
        EXPECT_EQ(names(update.insertItems), c.insertItems);
    }
}

// A same-game refresh applies the batch (the collection's consistency check
// passes) and holds the list for one full reload at the next reloadIfNeeded.
TEST_F(ZoneSections, BatchThenOneFullReload) {
    info->updateCellInfoWithBanner(sectionBanners({"x"}), sectionColumns({"p"}), sectionNews({"a", "b", "c"}), true);
    collection->layoutIfNeeded();
    info->updateCellInfoWithBanner(sectionBanners({"x"}), sectionColumns({"p", "q"}), sectionNews({"b", "d", "c"}),
                                   false);
    collection->layoutIfNeeded();
    EXPECT_EQ(collection->numberOfItemsInSection(2), 3);
    ASSERT_TRUE(info->realInfo());
    info->reloadIfNeeded();
    EXPECT_FALSE(info->realInfo());
    EXPECT_EQ(info->numberOfSections(), 3);
    info->reloadIfNeeded();
    EXPECT_EQ(info->numberOfSections(), 3);
}

// A view-count increase of a shown article updates its count.
TEST_F(ZoneSections, ViewCountFollowsTheStore) {
    auto group = sectionNews({"a", "b"});
    info->updateCellInfoWithBanner(nullptr, nullptr, group, true);
    collection->layoutIfNeeded();
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database(),
        Json{{ZUNObjectViewCountIncreasedNotificationTypeKey, "article"},
             {ZUNObjectViewCountIncreasedNotificationIdentifierKey, "b"},
             {ZUNObjectViewCountIncreasedNotificationViewCountKey, 42}});
    EXPECT_EQ(group->newsItems[0]->viewCount, 3u);
    EXPECT_EQ(group->newsItems[1]->viewCount, 42u);
    // A count beyond every integer saturates (its cast was undefined), one below 0 is 0.
    const std::pair<Json, std::uint64_t> counts[] = {{1e20, UINT64_MAX}, {-5.5, 0}, {7.9, 7}};
    for (const auto& [count, expected] : counts) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database(),
            Json{{ZUNObjectViewCountIncreasedNotificationTypeKey, "article"},
                 {ZUNObjectViewCountIncreasedNotificationIdentifierKey, "b"},
                 {ZUNObjectViewCountIncreasedNotificationViewCountKey, count}});
        EXPECT_EQ(group->newsItems[1]->viewCount, expected) << count.dump();
    }
    // Another object, or another sender, changes nothing.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNObjectViewCountIncreasedNotificationName, nullptr,
        Json{{ZUNObjectViewCountIncreasedNotificationTypeKey, "article"},
             {ZUNObjectViewCountIncreasedNotificationIdentifierKey, "a"},
             {ZUNObjectViewCountIncreasedNotificationViewCountKey, 99}});
    EXPECT_EQ(group->newsItems[0]->viewCount, 3u);
}

}  // namespace

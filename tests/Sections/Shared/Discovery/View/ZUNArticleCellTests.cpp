#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNArticleCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleTableViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"
#include "Sections/Shared/Discovery/View/ZUNVideoArticleView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// One section of articles given by style.
class ArticleCellTestSource : public UITableViewDataSource, public UICollectionViewDataSource {
public:
    std::vector<std::optional<std::string>> styles;

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return NSInteger(styles.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override {
        return ZUNArticleTableViewCell::dequeueReusableCellForIndexPath(indexPath, table, styles[indexPath.row]);
    }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return NSInteger(styles.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection,
                                                                 NSIndexPath indexPath) override {
        return ZUNArticleCollectionViewCell::dequeueReusableCellForIndexPath(indexPath, collection,
                                                                             styles[indexPath.item()]);
    }
};

using ZUNArticleCellTest = PlatformTest;

TEST_F(ZUNArticleCellTest, TableCellsHoldTheViewOfTheirStyleOnceAndOthersGetThePlaceholder) {
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    ZUNArticleTableViewCell::registerAllAvaliableArticleTypesToTableView(*table);
    auto source = std::make_shared<ArticleCellTestSource>();
    source->styles = {std::string("video"), std::string("livestream"), std::nullopt, std::string("text")};
    table->setRowHeight(100);
    table->setDataSource(source);
    table->reloadData();
    table->layoutIfNeeded();

    const auto cellAt = [&](long row) {
        return std::dynamic_pointer_cast<ZUNArticleTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    };
    auto video = cellAt(0);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->style(), "video");
    EXPECT_EQ(video->reuseIdentifier(), "ZUNArticleTableViewCellvideo");
    ASSERT_TRUE(video->articleView());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNVideoArticleView>(video->articleView()));
    EXPECT_EQ(video->articleView()->superview(), video->contentView());
    EXPECT_EQ(video->articleView()->frame(), video->contentView()->bounds());
    for (long row : {1L, 2L}) {
        auto placeholder = cellAt(row);
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->reuseIdentifier(), ZUNArticleTableViewCell::kDummyIdentifier);
        EXPECT_FALSE(placeholder->articleView());
        EXPECT_FALSE(placeholder->style());
    }

    // A reused cell keeps its one article view.
    const auto first = video->articleView();
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(cellAt(0)->articleView(), first);
    cellAt(0)->setStyle("video");
    EXPECT_EQ(cellAt(0)->articleView(), first);
    EXPECT_EQ(cellAt(0)->contentView()->subviews().size(), 1u);
}

TEST_F(ZUNArticleCellTest, CollectionCellsMirrorTheTableCellsAndFollowTheContentLook) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(375, 100));
    auto collection = std::make_shared<UICollectionView>(CGRectMake(0, 0, 375, 667), layout);
    ZUNArticleCollectionViewCell::registerAllAvaliableArticleTypesToCollectionView(*collection);
    auto source = std::make_shared<ArticleCellTestSource>();
    source->styles = {std::string("topic"), std::string("Text")};
    collection->setDataSource(source);
    collection->reloadData();
    collection->layoutIfNeeded();

    auto topic = std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(
        collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->reuseIdentifier(), "ZUNArticleCollectionViewCelltopic");
    ASSERT_TRUE(topic->articleView());
    EXPECT_EQ(topic->articleView()->frame(), topic->contentView()->bounds());
    auto other = std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(
        collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->reuseIdentifier(), ZUNArticleCollectionViewCell::kDummyIdentifier);
    EXPECT_FALSE(other->articleView());

    const auto& sheet = *ZUNDiscoveryStyleSheet::currentStyleSheet();
    EXPECT_EQ(*topic->selectedBackgroundView()->backgroundColor(), *sheet.colorOfHighlightedMaskOnLightBackground());
    topic->setDarkContent(true);
    EXPECT_EQ(*topic->selectedBackgroundView()->backgroundColor(), *sheet.colorOfHighlightedMaskOnDarkBackground());
    topic->setDarkContent(false);
    EXPECT_EQ(*topic->selectedBackgroundView()->backgroundColor(), *sheet.colorOfHighlightedMaskOnLightBackground());
}

// Every article style shows in a list row of its own height, filled with an
// article that has every detail (a label, a view count, a time, pictures and
// their count, a forum), without a constraint the layout has to drop.
TEST_F(ZUNArticleCellTest, EveryStyleLaysOutInItsRowWithoutAConflict) {
    struct Rows : UITableViewDataSource, UITableViewDelegate {
        std::vector<std::shared_ptr<ZUNNewsModel>> articles;
        NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return NSInteger(articles.size()); }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override {
            const auto& article = articles[indexPath.row];
            auto cell = ZUNArticleTableViewCell::dequeueReusableCellForIndexPath(indexPath, table, article->style);
            if (cell && cell->articleView()) cell->articleView()->setData(article);
            return cell;
        }
        CGFloat heightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override {
            return ZUNArticleViewBase::estimatedHeightWithData(*articles[indexPath.row], table.bounds().size.width);
        }
    };
    for (const auto& style : ZUNArticleViewBase::supportedTypes()) {
        SCOPED_TRACE(style);
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({Json{
            {"style", style},
            {"title", "冰原第十关三星阵容"},
            {"target", "t-" + style},
            {"label", "hot"},
            {"view_count", 12345},
            {"publish_time", 1797361200},
            {"forum_title", "远征玩家圈"},
            {"cover", "http://127.0.0.1:9/a.png"},
            {"images", {"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/c.png"}},
            {"entry", {{"params", {{"article_id", "a"}}}}},
        }}));
        ASSERT_TRUE(models && models->size() == 1);
        auto rows = std::make_shared<Rows>();
        rows->articles = *models;
        auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
        ZUNArticleTableViewCell::registerAllAvaliableArticleTypesToTableView(*table);
        table->setDataSource(rows);
        table->setDelegate(rows);
        testing::internal::CaptureStderr();
        table->reloadData();
        table->layoutIfNeeded();
        const std::string log = testing::internal::GetCapturedStderr();
        auto cell = std::dynamic_pointer_cast<ZUNArticleTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(cell && cell->articleView());
        EXPECT_EQ(cell->articleView()->frame(), cell->contentView()->bounds());
        EXPECT_EQ(log.find("Unable to simultaneously"), std::string::npos) << log;
    }
}

TEST_F(ZUNArticleCellTest, TagCaptionStaysCentredAndTheBackgroundFillsTheTag) {
    auto tag = std::make_shared<ZUNTagIndicateView>(CGRectMake(0, 0, 84, 18));
    for (const char* caption : {"A", "求交往", "大神帮帮忙"}) {
        SCOPED_TRACE(caption);
        tag->setTagName(std::string(caption));
        EXPECT_EQ(tag->tagLabel()->text(), caption);
        tag->setNeedsLayout();
        tag->layoutIfNeeded();
        const CGRect label = tag->tagLabel()->frame();
        EXPECT_NEAR(CGRectGetMidX(label), 42, 0.5);
        EXPECT_NEAR(CGRectGetMidY(label), 9, 0.5);
        EXPECT_EQ(label.size, tag->tagLabel()->intrinsicContentSize());
        EXPECT_EQ(tag->imageView()->frame(), tag->bounds());
    }
    tag->setFrame(CGRectMake(0, 0, 120, 36));
    tag->layoutIfNeeded();
    EXPECT_EQ(tag->imageView()->frame(), tag->bounds());
    EXPECT_NEAR(CGRectGetMidX(tag->tagLabel()->frame()), 60, 0.5);
}

}  // namespace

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
#include "Sections/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Discovery/View/ZUNArticleCollectionViewCell.h"
#include "Sections/Discovery/View/ZUNArticleTableViewCell.h"
#include "Sections/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Discovery/View/ZUNTagIndicateView.h"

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
    source->styles = {std::string("graphic"), std::string("livestream"), std::nullopt, std::string("text")};
    table->setRowHeight(100);
    table->setDataSource(source);
    table->reloadData();
    table->layoutIfNeeded();

    const auto cellAt = [&](long row) {
        return std::dynamic_pointer_cast<ZUNArticleTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    };
    auto graphic = cellAt(0);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->style(), "graphic");
    EXPECT_EQ(graphic->reuseIdentifier(), "ZUNArticleTableViewCellgraphic");
    ASSERT_TRUE(graphic->articleView());
    EXPECT_EQ(ZUNArticleViewBase::subclassForStyle("graphic")->name, "ZUNGraphicArticleView");
    EXPECT_EQ(graphic->articleView()->superview(), graphic->contentView());
    EXPECT_EQ(graphic->articleView()->frame(), graphic->contentView()->bounds());
    for (long row : {1L, 2L}) {
        auto placeholder = cellAt(row);
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->reuseIdentifier(), ZUNArticleTableViewCell::kDummyIdentifier);
        EXPECT_FALSE(placeholder->articleView());
        EXPECT_FALSE(placeholder->style());
    }

    // A reused cell keeps its one article view.
    const auto first = graphic->articleView();
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(cellAt(0)->articleView(), first);
    cellAt(0)->setStyle("graphic");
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

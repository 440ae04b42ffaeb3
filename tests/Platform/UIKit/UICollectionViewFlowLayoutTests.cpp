#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "PlatformTest.h"

namespace {

// Counts per section, item sizes per item when given, a plain cell for
// every item.
struct Items : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::vector<NSInteger> counts;
    std::vector<CGSize> sizes;  // section 0, by item

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override {
        return static_cast<NSInteger>(counts.size());
    }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override { return counts[section]; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath ip) override {
        return view.dequeueReusableCellWithReuseIdentifier("cell", ip);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                                const std::string& kind,
                                                                                NSIndexPath ip) override {
        return view.dequeueReusableSupplementaryViewOfKind(kind, "edge", ip);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath ip) override {
        if (ip.section == 0 && ip.item() < static_cast<NSInteger>(sizes.size())) return sizes[ip.item()];
        return std::nullopt;
    }
};

struct FlowCase {
    std::string name;
    UICollectionViewScrollDirection direction = UICollectionViewScrollDirectionVertical;
    CGSize viewSize{320, 480};
    CGSize itemSize{50, 50};
    std::vector<CGSize> sizes{};  // per item of section 0, from the delegate
    std::vector<NSInteger> counts{};
    CGFloat lineSpacing = 10;
    CGFloat interitemSpacing = 10;
    UIEdgeInsets sectionInset{};
    CGSize header{}, footer{};
    std::vector<CGRect> items{};               // expected, section 0
    std::vector<CGRect> headers{}, footers{};  // expected, by section (zero: none)
    CGSize contentSize{};
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowLayoutPositions : public PlatformTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowLayoutPositions, PlaceItemsHeadersAndFootersAsUIKitDoes) {
    const FlowCase& c = GetParam();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(c.direction);
    layout->setItemSize(c.itemSize);
    layout->setMinimumLineSpacing(c.lineSpacing);
    layout->setMinimumInteritemSpacing(c.interitemSpacing);
    layout->setSectionInset(c.sectionInset);
    layout->setHeaderReferenceSize(c.header);
    layout->setFooterReferenceSize(c.footer);
    auto view = UICollectionView::initWithFrame(CGRectMake(0, 0, c.viewSize.width, c.viewSize.height), layout);
    auto items = std::make_shared<Items>();
    items->counts = c.counts;
    items->sizes = c.sizes;
    view->registerClass<UICollectionViewCell>("cell");
    view->registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader, "edge");
    view->registerClass<UICollectionReusableView>(UICollectionElementKindSectionFooter, "edge");
    view->setDataSource(items);
    view->setDelegate(items);

    for (size_t i = 0; i < c.items.size(); ++i) {
        auto attributes = view->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0));
        ASSERT_TRUE(attributes) << "item " << i;
        EXPECT_EQ(attributes->frame(), c.items[i]) << "item " << i;
    }
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(c.counts[0], 0)), nullptr);
    for (size_t s = 0; s < c.headers.size(); ++s) {
        auto header = view->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionHeader,
                                                                          NSIndexPath::indexPathForItem(0, s));
        EXPECT_EQ(header ? header->frame() : CGRectZero, c.headers[s]) << "header " << s;
        if (header) {
            EXPECT_EQ(header->representedElementCategory(), UICollectionElementCategorySupplementaryView);
        }
    }
    for (size_t s = 0; s < c.footers.size(); ++s) {
        auto footer = view->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionFooter,
                                                                          NSIndexPath::indexPathForItem(0, s));
        EXPECT_EQ(footer ? footer->frame() : CGRectZero, c.footers[s]) << "footer " << s;
    }
    EXPECT_EQ(layout->collectionViewContentSize(), c.contentSize);
    view->layoutIfNeeded();
    EXPECT_EQ(view->contentSize(), c.contentSize);

    // The views on screen stand where the attributes say.
    for (const auto& cell : view->visibleCells()) {
        auto ip = view->indexPathForCell(*cell);
        ASSERT_TRUE(ip);
        EXPECT_EQ(cell->frame(), view->layoutAttributesForItemAtIndexPath(*ip)->frame());
    }
}

INSTANTIATE_TEST_SUITE_P(
    FlowLayout, FlowLayoutPositions,
    ::testing::Values(
        // Three fit exactly; the last line keeps to the grid's columns.
        FlowCase{.name = "vertical grid",
                 .itemSize = {100, 50},
                 .counts = {7},
                 .items = {CGRectMake(0, 0, 100, 50), CGRectMake(110, 0, 100, 50), CGRectMake(220, 0, 100, 50),
                           CGRectMake(0, 60, 100, 50), CGRectMake(110, 60, 100, 50), CGRectMake(220, 60, 100, 50),
                           CGRectMake(0, 120, 100, 50)},
                 .contentSize = {320, 170}},
        // 10 points left over: 5 more in each gap, the last line too.
        FlowCase{.name = "leftover spread over the gaps",
                 .viewSize = {330, 480},
                 .itemSize = {100, 50},
                 .counts = {5},
                 .items = {CGRectMake(0, 0, 100, 50), CGRectMake(115, 0, 100, 50), CGRectMake(230, 0, 100, 50),
                           CGRectMake(0, 60, 100, 50), CGRectMake(115, 60, 100, 50)},
                 .contentSize = {330, 110}},
        FlowCase{.name = "one item per line is centred",
                 .itemSize = {200, 50},
                 .counts = {2},
                 .items = {CGRectMake(60, 0, 200, 50), CGRectMake(60, 60, 200, 50)},
                 .contentSize = {320, 110}},
        FlowCase{.name = "an item wider than the line starts at the inset",
                 .viewSize = {100, 480},
                 .itemSize = {150, 50},
                 .counts = {1},
                 .sectionInset = {0, 5, 0, 5},
                 .items = {CGRectMake(5, 0, 150, 50)},
                 .contentSize = {100, 50}},
        FlowCase{.name = "section insets, header and footer",
                 .itemSize = {90, 50},
                 .counts = {4},
                 .sectionInset = {5, 10, 15, 20},
                 .header = {0, 30},
                 .footer = {0, 40},
                 .items = {CGRectMake(10, 35, 90, 50), CGRectMake(110, 35, 90, 50), CGRectMake(210, 35, 90, 50),
                           CGRectMake(10, 95, 90, 50)},
                 .headers = {CGRectMake(0, 0, 320, 30)},
                 .footers = {CGRectMake(0, 160, 320, 40)},
                 .contentSize = {320, 200}},
        FlowCase{.name = "sections stack; an empty one keeps its header, insets and footer",
                 .itemSize = {100, 50},
                 .counts = {1, 0, 2},
                 .sectionInset = {5, 0, 5, 0},
                 .header = {0, 20},
                 .footer = {0, 10},
                 .items = {CGRectMake(0, 25, 100, 50)},
                 .headers = {CGRectMake(0, 0, 320, 20), CGRectMake(0, 90, 320, 20), CGRectMake(0, 130, 320, 20)},
                 .footers = {CGRectMake(0, 80, 320, 10), CGRectMake(0, 120, 320, 10), CGRectMake(0, 210, 320, 10)},
                 .contentSize = {320, 220}},
        FlowCase{.name = "varying sizes are centred in their line",
                 .sizes = {{100, 40}, {100, 80}, {100, 60}, {150, 30}},
                 .counts = {4},
                 .items = {CGRectMake(0, 20, 100, 40), CGRectMake(110, 0, 100, 80), CGRectMake(220, 10, 100, 60),
                           CGRectMake(0, 90, 150, 30)},
                 .contentSize = {320, 120}},
        // Cards of half the screen, a quarter of it as side insets.
        FlowCase{
            .name = "horizontal strip of cards",
            .direction = UICollectionViewScrollDirectionHorizontal,
            .viewSize = {320, 568},
            .itemSize = {160, 284},
            .counts = {3},
            .lineSpacing = 22,
            .sectionInset = {0, 80, 0, 80},
            .items = {CGRectMake(80, 142, 160, 284), CGRectMake(262, 142, 160, 284), CGRectMake(444, 142, 160, 284)},
            .contentSize = {684, 568}},
        FlowCase{.name = "horizontal columns with header and footer",
                 .direction = UICollectionViewScrollDirectionHorizontal,
                 .viewSize = {200, 100},
                 .itemSize = {40, 40},
                 .counts = {3},
                 .header = {15, 0},
                 .footer = {25, 0},
                 .items = {CGRectMake(15, 0, 40, 40), CGRectMake(15, 60, 40, 40), CGRectMake(65, 0, 40, 40)},
                 .headers = {CGRectMake(0, 0, 15, 100)},
                 .footers = {CGRectMake(105, 0, 25, 100)},
                 .contentSize = {130, 100}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The section questions go to the delegate where it answers them.
struct PerSection : Items {
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                       NSInteger s) override {
        if (s == 1) return UIEdgeInsets{0, 20, 0, 20};
        return std::nullopt;
    }
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger s) override {
        if (s == 1) return 0;
        return std::nullopt;
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger s) override {
        if (s == 1) return 30;
        return std::nullopt;
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger s) override {
        if (s == 1) return CGSize{0, 44};
        return std::nullopt;
    }
};

using FlowLayoutDelegate = PlatformTest;

TEST_F(FlowLayoutDelegate, SectionAnswersReplaceTheLayoutsValuesForThatSectionOnly) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(70, 70));
    auto view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
    auto items = std::make_shared<PerSection>();
    items->counts = {2, 5};
    view->registerClass<UICollectionViewCell>("cell");
    view->registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader, "edge");
    view->setDataSource(items);
    view->setDelegate(items);
    auto frame = [&](NSInteger item, NSInteger section) {
        return view->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, section))->frame();
    };
    // Section 0: defaults (two items spread over a line that takes four).
    EXPECT_EQ(frame(0, 0), CGRectMake(0, 0, 70, 70));
    EXPECT_DOUBLE_EQ(frame(1, 0).origin.x, 250.0 / 3);
    // Section 1: header 44, inset 20, four items of 70 in 280 points, line spacing 30.
    EXPECT_EQ(frame(0, 1), CGRectMake(20, 114, 70, 70));
    EXPECT_EQ(frame(3, 1), CGRectMake(230, 114, 70, 70));
    EXPECT_EQ(frame(4, 1), CGRectMake(20, 214, 70, 70));
    EXPECT_EQ(layout->collectionViewContentSize(), CGSizeMake(320, 284));
}

TEST_F(FlowLayoutDelegate, ElementsInRectAreThoseIntersectingItInSectionOrder) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(100, 100));
    layout->setHeaderReferenceSize(CGSizeMake(0, 20));
    auto view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
    auto items = std::make_shared<Items>();
    items->counts = {9, 9};
    view->registerClass<UICollectionViewCell>("cell");
    view->registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader, "edge");
    view->setDataSource(items);
    view->layoutIfNeeded();
    // Section 0: header 0-20, lines at 20, 130, 240; section 1 from 340.
    std::vector<std::string> seen;
    for (const auto& a : layout->layoutAttributesForElementsInRect(CGRectMake(0, 230, 320, 120))) {
        seen.push_back((a->representedElementKind() ? "header " : "item ") + a->indexPath().description());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"item {0, 6}", "item {0, 7}", "item {0, 8}", "header {1, 0}"}));
    EXPECT_TRUE(layout->layoutAttributesForElementsInRect(CGRectMake(0, 2000, 320, 100)).empty());
}

// A layout laid out pass after pass keeps the lines whose items did not
// change: after every edit (items added at the end or anywhere, removed,
// resized, the spacing changed), in lists whose lines hold one item or
// several, every frame and the content size are those of a new layout over
// the same items.
TEST_F(FlowLayoutDelegate, APassAfterAChangePlacesItemsAsAFreshLayoutDoes) {
    uint32_t seed = 7;
    const auto random = [&seed](std::size_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % bound);
    };
    const CGFloat widths[] = {30, 70, 100, 150, 320};
    const CGFloat heights[] = {20, 44, 50, 81.5};
    const auto randomSize = [&] {
        return CGSizeMake(widths[random(std::size(widths))], heights[random(std::size(heights))]);
    };
    const auto makeView = [](const std::shared_ptr<UICollectionViewFlowLayout>& layout,
                             const std::shared_ptr<Items>& items) {
        layout->setItemSize(CGSizeMake(60, 30));
        layout->setHeaderReferenceSize(CGSizeMake(0, 12));
        layout->setSectionInset(UIEdgeInsets{5, 3, 5, 3});
        auto view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
        view->registerClass<UICollectionViewCell>("cell");
        view->registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader, "edge");
        view->setDataSource(items);
        view->setDelegate(items);
        return view;
    };
    for (const bool fullWidth : {true, false}) {
        auto items = std::make_shared<Items>();
        items->counts = {0, 3};
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        auto view = makeView(layout, items);
        for (int step = 0; step < 400; ++step) {
            auto& sizes = items->sizes;
            const auto edit = random(10);
            if (edit < 5 || sizes.empty()) {
                const CGSize size = fullWidth ? CGSizeMake(320, heights[random(std::size(heights))]) : randomSize();
                sizes.insert(
                    sizes.begin() + static_cast<std::ptrdiff_t>(edit < 3 ? sizes.size() : random(sizes.size() + 1)),
                    size);
            } else if (edit < 7) {
                sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(random(sizes.size())));
            } else if (edit < 9) {
                sizes[random(sizes.size())] =
                    fullWidth ? CGSizeMake(320, heights[random(std::size(heights))]) : randomSize();
            } else {
                layout->setMinimumLineSpacing(static_cast<CGFloat>(random(3) * 5));
            }
            items->counts[0] = static_cast<NSInteger>(sizes.size());
            view->reloadData();

            auto freshLayout = std::make_shared<UICollectionViewFlowLayout>();
            freshLayout->setMinimumLineSpacing(layout->minimumLineSpacing());
            auto fresh = makeView(freshLayout, items);
            for (NSInteger section = 0; section < 2; ++section) {
                for (NSInteger item = 0; item < items->counts[section]; ++item) {
                    const auto ip = NSIndexPath::indexPathForItem(item, section);
                    ASSERT_EQ(view->layoutAttributesForItemAtIndexPath(ip)->frame(),
                              fresh->layoutAttributesForItemAtIndexPath(ip)->frame())
                        << "step " << step << ", item " << ip.description() << ", full width " << fullWidth;
                }
                const auto header = NSIndexPath::indexPathForItem(0, section);
                ASSERT_EQ(
                    view->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionHeader, header)
                        ->frame(),
                    fresh->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionHeader, header)
                        ->frame())
                    << "step " << step;
            }
            ASSERT_EQ(layout->collectionViewContentSize(), freshLayout->collectionViewContentSize()) << "step " << step;
        }
    }
}

}  // namespace

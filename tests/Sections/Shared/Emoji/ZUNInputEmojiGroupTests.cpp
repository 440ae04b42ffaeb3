#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiCells.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiGroups.h"

namespace {

// Shows one group in a horizontally paged collection view, as the panel does.
class InputEmojiGroupSource : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit InputEmojiGroupSource(std::shared_ptr<ZUNInputEmojiGroup> g) : group(std::move(g)) {}
    NSInteger numberOfSectionsInCollectionView(UICollectionView& view) override {
        return group->numberOfSectionsInCollectionView(view);
    }
    NSInteger numberOfItemsInSection(UICollectionView& view, NSInteger section) override {
        return group->numberOfItemsInSection(view, section);
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override {
        return group->cellForItemAtIndexPath(view, path, path);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& v, UICollectionViewLayout& l,
                                                 NSIndexPath p) override {
        return group->sizeForItemAtIndexPath(v, l, p);
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& v, UICollectionViewLayout& l,
                                                       NSInteger s) override {
        return group->insetForSectionAtIndex(v, l, s);
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& v, UICollectionViewLayout& l,
                                                               NSInteger s) override {
        return group->minimumLineSpacingForSectionAtIndex(v, l, s);
    }
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView& v, UICollectionViewLayout& l,
                                                                    NSInteger s) override {
        return group->minimumInteritemSpacingForSectionAtIndex(v, l, s);
    }
    bool shouldHighlightItemAtIndexPath(UICollectionView& v, NSIndexPath p) override {
        return group->shouldHighlightItemAtIndexPath(v, p);
    }
    void didSelectItemAtIndexPath(UICollectionView& v, NSIndexPath p) override {
        group->didSelectItemAtIndexPath(v, p);
    }
    std::shared_ptr<ZUNInputEmojiGroup> group;
};

// A sticker pack of any size.
class InputEmojiTestPack : public ZUNEmojiPack {
public:
    explicit InputEmojiTestPack(std::int64_t n) : n_(n) {}
    std::shared_ptr<UIImage> emoticon(std::int64_t) const override { return UIImage::imageNamed("revav_1_ani0"); }
    std::shared_ptr<UIImage> emojiWithTag(std::string_view) const override { return nullptr; }
    std::optional<std::string> tag(std::int64_t index) const override { return "t" + std::to_string(index); }
    std::shared_ptr<UIImage> emoticonCover(std::int64_t) const override { return UIImage::imageNamed("revav_1_ani0"); }
    std::string name() const override { return "test"; }
    std::shared_ptr<UIImage> iconImage() const override { return UIImage::imageNamed("ic_revav"); }
    std::int64_t count() const override { return n_; }

private:
    std::int64_t n_;
};

class ZUNInputEmojiGroupTest : public PlatformTest {
protected:
    void show(const std::shared_ptr<ZUNInputEmojiGroup>& group) {
        container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 300));
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
        layout->setSectionInset(UIEdgeInsetsMake(8, 8, 8, 8));
        layout->setItemSize(CGSizeMake(44, 44));
        layout->setMinimumInteritemSpacing(0);
        layout->setMinimumLineSpacing(0);
        collectionView = std::make_shared<UICollectionView>(CGRectMake(0, 100, 375, 151), layout);
        collectionView->setPagingEnabled(true);
        container->addSubview(collectionView);
        source = std::make_shared<InputEmojiGroupSource>(group);
        group->registerClassesToCollectionView(*collectionView);
        collectionView->setDataSource(source);
        collectionView->setDelegate(source);
        collectionView->reloadData();
        collectionView->layoutIfNeeded();
    }
    // Item index of row r, column c (the horizontal flow fills columns first).
    static NSIndexPath place(NSInteger page, NSInteger row, NSInteger column, NSInteger rows) {
        return NSIndexPath::indexPathForItem(column * rows + row, page);
    }

    std::shared_ptr<UIView> container;
    std::shared_ptr<UICollectionView> collectionView;
    std::shared_ptr<InputEmojiGroupSource> source;
};

TEST_F(ZUNInputEmojiGroupTest, PlacesOfAPage) {
    using Kind = ZUNInputEmojiPlace::Kind;
    struct Case {
        std::int64_t item, page, count;
        Kind kind;
        std::int64_t index;
    };
    // 3 rows, 8 columns, 23 emojis a page.
    const std::vector<Case> cases = {
        {0, 0, 67, Kind::Emoji, 0},       {1, 0, 67, Kind::Emoji, 8},     {3, 0, 67, Kind::Emoji, 1},
        {23, 0, 67, Kind::Backspace, 0},  {22, 0, 67, Kind::Emoji, 15},   {0, 1, 67, Kind::Emoji, 23},
        {23, 1, 67, Kind::Backspace, 0},  {0, 2, 67, Kind::Emoji, 46},    {14, 2, 67, Kind::Emoji, 66},
        {17, 2, 67, Kind::Backspace, 0},  {23, 2, 67, Kind::Empty, 0},    {20, 2, 67, Kind::Empty, 0},
        {23, 6, 161, Kind::Backspace, 0}, {20, 6, 161, Kind::Emoji, 160}, {0, 0, 0, Kind::Backspace, 0},
        {3, 0, 0, Kind::Empty, 0},        {22, 2, 67, Kind::Emoji, 61},   {-1, 0, 67, Kind::Empty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " page " << c.page << " of " << c.count);
        const auto p = ZUNInputEmojiPlace::placeForItem(c.item, c.page, 3, 8, c.count);
        EXPECT_EQ(p.kind, c.kind);
        if (c.kind == Kind::Emoji) {
            EXPECT_EQ(p.index, c.index);
        }
    }
}

TEST_F(ZUNInputEmojiGroupTest, CharacterGroupPagesEndWithTheBackspace) {
    auto group = std::make_shared<ZUNInputCharEmoji>();
    ASSERT_EQ(group->chars().size(), 67u);
    show(group);
    const auto& chars = group->chars();
    EXPECT_EQ(collectionView->numberOfSections(), 3);
    EXPECT_EQ(collectionView->numberOfItemsInSection(0), 24);
    EXPECT_EQ(group->charForIndexPath(NSIndexPath::indexPathForItem(1, 0)), chars[8]);
    EXPECT_EQ(group->charForIndexPath(place(0, 2, 7, 3)), "\b");
    EXPECT_EQ(group->charForIndexPath(place(1, 2, 7, 3)), "\b");
    EXPECT_EQ(group->charForIndexPath(NSIndexPath::indexPathForItem(0, 2)), chars[46]);
    // Page 3: position 21 (third row, sixth column) is the backspace, then two empty places.
    EXPECT_EQ(group->charForIndexPath(place(2, 2, 5, 3)), "\b");
    EXPECT_EQ(group->charForIndexPath(place(2, 2, 6, 3)), std::nullopt);
    EXPECT_EQ(group->charForIndexPath(place(2, 2, 7, 3)), std::nullopt);

    std::vector<std::string> picked;
    group->setCharPickedBlock([&](const std::string& text) { picked.push_back(text); });
    EXPECT_TRUE(collectionView->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_TRUE(collectionView->platformTapItemAtIndexPath(place(0, 2, 7, 3)));
    collectionView->setContentOffset(CGPointMake(2 * 375, 0));
    collectionView->layoutIfNeeded();
    EXPECT_FALSE(collectionView->platformTapItemAtIndexPath(place(2, 2, 7, 3)));  // empty: never picked
    EXPECT_EQ(picked, (std::vector<std::string>{chars[0], "\b"}));

    // Cells: the emoji, the backspace key, an empty cell.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNInputEmojiBackspaceCollectionViewCell>(
        collectionView->cellForItemAtIndexPath(place(2, 2, 5, 3))));
    auto charCell = std::dynamic_pointer_cast<ZUNInputCharEmojiCollectionViewCell>(
        collectionView->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 2)));
    ASSERT_TRUE(charCell);
    EXPECT_EQ(charCell->label()->text(), chars[46]);
    // Square cells filling the width inside the insets.
    const CGFloat side = (375.0 - 16) / 8;
    EXPECT_DOUBLE_EQ(charCell->frame().size.width, side);
    EXPECT_DOUBLE_EQ(charCell->frame().size.height, side);

    // The group's icon: U+1F61C drawn in the middle of a square of the emoji size.
    const auto icon = group->emojiGroupIcon();
    ASSERT_TRUE(icon);
    const CGFloat emojiSide = ZUNChatStyleSheet::currentStyleSheet()->charEmojiSize();
    EXPECT_EQ(icon->size(), CGSizeMake(emojiSide, emojiSide));
    const auto& rgba = icon->pixelData();
    const auto width = static_cast<std::size_t>(icon->pixelSize().width);
    const auto alphaAt = [&](std::size_t x, std::size_t y) { return rgba[(y * width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(width / 2, width / 2), 255) << "the face's middle";
    EXPECT_EQ(alphaAt(0, 0), 0) << "a corner beside the face";
}

TEST_F(ZUNInputEmojiGroupTest, InlineGroupPicksTagTexts) {
    auto pack = ZUNEmojiDataManager::manager()->emojiPackForName("revav_emoji");
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->count(), 161);
    auto group = std::make_shared<ZUNInputInlineEmoji>(pack);
    show(group);
    EXPECT_EQ(collectionView->numberOfSections(), 7);
    for (NSInteger page = 0; page < 7; ++page) EXPECT_EQ(group->emojiIndexForIndexPath(place(page, 2, 7, 3)), -1);
    EXPECT_EQ(group->emojiIndexForIndexPath(place(6, 2, 6, 3)), 160);

    std::vector<std::string> picked;
    group->setCharPickedBlock([&](const std::string& text) { picked.push_back(text); });
    collectionView->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
    collectionView->platformTapItemAtIndexPath(place(0, 2, 7, 3));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], *pack->tag(0));
    EXPECT_EQ(picked[0], "#1\xE2\x80\x8B");
    EXPECT_EQ(picked[1], "\b");

    auto cell = std::dynamic_pointer_cast<ZUNInputEmojiCollectionViewCell>(
        collectionView->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->imageView()->clipsToBounds());
    EXPECT_NE(cell->imageView()->layer()->contentsRect(), CGRectMake(0, 0, 1, 1));  // one frame of the sheet
    EXPECT_EQ(group->emojiGroupIcon()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
}

TEST_F(ZUNInputEmojiGroupTest, StickerGroupPlacesAndPicks) {
    auto pack = ZUNEmojiDataManager::manager()->emojiPackForName("revav");
    ASSERT_EQ(pack->count(), 8);
    auto group = std::make_shared<ZUNInputEmoticonEmoji>(pack, std::make_shared<UIView>());
    EXPECT_EQ(group->emoticonIndexForIndexPath(place(0, 0, 0, 2)), 1);
    EXPECT_EQ(group->emoticonIndexForIndexPath(place(0, 1, 3, 2)), 8);
    EXPECT_EQ(group->emoticonIndexForIndexPath(place(0, 0, 1, 2)), 2);

    auto five =
        std::make_shared<ZUNInputEmoticonEmoji>(std::make_shared<InputEmojiTestPack>(5), std::make_shared<UIView>());
    show(five);
    EXPECT_EQ(collectionView->numberOfSections(), 1);
    EXPECT_EQ(collectionView->numberOfItemsInSection(0), 8);
    EXPECT_EQ(five->emoticonIndexForIndexPath(place(0, 1, 0, 2)), 5);  // reading position 4
    EXPECT_EQ(five->emoticonIndexForIndexPath(place(0, 1, 1, 2)), kZUNInputEmojiNotFound);
    std::vector<std::int64_t> picked;
    five->setEmoticonEmojiPickedBlock(
        [&](const std::shared_ptr<ZUNEmojiPack>&, std::int64_t i) { picked.push_back(i); });
    EXPECT_TRUE(collectionView->platformTapItemAtIndexPath(place(0, 1, 0, 2)));
    EXPECT_FALSE(collectionView->platformTapItemAtIndexPath(place(0, 1, 1, 2)));
    EXPECT_EQ(picked, std::vector<std::int64_t>{5});

    // Square cells, rows filling the height inside the insets.
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    const UIEdgeInsets insets = sheet->emoticonEmojiSectionInsets();
    const CGFloat side = (151 - insets.top - insets.bottom) / 2;
    auto cell = collectionView->cellForItemAtIndexPath(place(0, 0, 0, 2));
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->frame().size.width, side);
    EXPECT_DOUBLE_EQ(cell->frame().origin.x, insets.left);
}

TEST_F(ZUNInputEmojiGroupTest, LongPressShowsTheBubbleAboveTheSticker) {
    auto pack = ZUNEmojiDataManager::manager()->emojiPackForName("revav");
    container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 300));
    auto group = std::make_shared<ZUNInputEmoticonEmoji>(pack, container);
    show(group);
    group = std::static_pointer_cast<ZUNInputEmoticonEmoji>(source->group);
    const auto bubble = group->emoticonPreviewView();
    const CGFloat w = bubble->frame().size.width, h = bubble->frame().size.height;
    struct Case {
        NSInteger column;
        const char* image;
    };
    for (const Case& c : std::vector<Case>{{0, "bg_popup_preview_1"},
                                           {1, "bg_popup_preview_2"},
                                           {2, "bg_popup_preview_2"},
                                           {3, "bg_popup_preview_3"}}) {
        SCOPED_TRACE(c.column);
        const auto path = place(0, 1, c.column, 2);
        auto cell = collectionView->cellForItemAtIndexPath(path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(group->beginLongPressAtIndexPath(path, cell), true);
        EXPECT_EQ(bubble->superview().get(), group->previewContainerView().get());
        EXPECT_FALSE(bubble->isHidden());
        EXPECT_EQ(bubble->borderImageView()->image(), UIImage::imageNamed(c.image));
        const CGRect cellInContainer = cell->convertRect(cell->bounds(), group->previewContainerView());
        const CGRect frame = bubble->frame();
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(frame), CGRectGetMinY(cellInContainer));
        EXPECT_DOUBLE_EQ(frame.size.height, h);
        if (c.column == 0) {
            EXPECT_DOUBLE_EQ(frame.origin.x, cellInContainer.origin.x);
        }
        if (c.column == 3) {
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(frame), CGRectGetMaxX(cellInContainer));
        }
        if (c.column == 1) {
            EXPECT_DOUBLE_EQ(CGRectGetMidX(frame), CGRectGetMidX(cellInContainer));
        }
        EXPECT_DOUBLE_EQ(frame.size.width, w);
        group->endLongPress();
        EXPECT_TRUE(bubble->isHidden());
        EXPECT_EQ(bubble->superview().get(), group->previewContainerView().get());
    }
    // Not a sticker cell: no bubble.
    EXPECT_EQ(group->beginLongPressAtIndexPath(place(0, 0, 0, 2), std::make_shared<UICollectionViewCell>()), false);
}

TEST_F(ZUNInputEmojiGroupTest, DestroyedStickerGroupTakesItsBubbleAway) {
    auto pack = ZUNEmojiDataManager::manager()->emojiPackForName("revav");
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 375, 300));
    std::shared_ptr<ZUNEmoticonEmojiPreviewView> bubble;
    {
        auto group = std::make_shared<ZUNInputEmoticonEmoji>(pack, holder);
        bubble = group->emoticonPreviewView();
        auto cell = std::make_shared<ZUNInputEmoticonEmojiCollectionViewCell>(CGRectMake(0, 100, 60, 60));
        holder->addSubview(cell);
        EXPECT_EQ(group->beginLongPressAtIndexPath(NSIndexPath::indexPathForItem(0, 0), cell), true);
        EXPECT_TRUE(bubble->superview());
    }
    EXPECT_FALSE(bubble->superview());
}

TEST_F(ZUNInputEmojiGroupTest, BackspaceKeyShowsItsPressedImage) {
    ZUNInputEmojiBackspaceCollectionViewCell cell(CGRectMake(0, 0, 44, 44));
    EXPECT_EQ(cell.imageView()->image(), UIImage::imageNamed("btn_emoji_delete"));
    cell.setHighlighted(true);
    EXPECT_EQ(cell.imageView()->image(), UIImage::imageNamed("btn_emoji_delete_pressed"));
    cell.setHighlighted(false);
    cell.setSelected(true);
    EXPECT_EQ(cell.imageView()->image(), UIImage::imageNamed("btn_emoji_delete_pressed"));
    cell.setSelected(false);
    EXPECT_EQ(cell.imageView()->image(), UIImage::imageNamed("btn_emoji_delete"));
}

TEST_F(ZUNInputEmojiGroupTest, ChatSheetMetricsOnA375PointScreen) {
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    ASSERT_EQ(UIScreen::mainScreen()->bounds().size.width, 375);
    EXPECT_EQ(sheet->emojiPanelHeight(), 207);
    EXPECT_EQ(sheet->emojiBottomBarHeight(), 42);
    EXPECT_EQ(sheet->emojiGroupSegmentWidth(), 63);
    EXPECT_EQ(sheet->emojiSendButtonSize(), CGSizeMake(65, 29));
    EXPECT_EQ(sheet->charEmojiSize(), 29);
    EXPECT_EQ(sheet->emoticonEmojiPreviewSize(), CGSizeMake(125, 133));
    EXPECT_EQ(sheet->lengthOfHorizontalSpacing2(), 8);
}

}  // namespace

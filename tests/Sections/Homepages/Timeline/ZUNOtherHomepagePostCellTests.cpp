// The timeline card: its cached text layouts (keys, registration, heights)
// and where its parts stand for items with and without text, pictures, a
// quoted comment and a game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Homepages/Timeline/ZUNOtherHomepagePostCell.h"
#include "Sections/Shared/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

using Cell = ZUNOtherHomepagePostCell;

CGFloat cardTestUnits(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720.0;
}

// Frames are placed on whole pixels.
CGFloat cardTestPixel() {
    return 1.0 / UIScreen::mainScreen()->scale();
}

// A strip data source with a fixed number of pictures.
class StripSource : public UICollectionViewDataSource {
public:
    explicit StripSource(NSInteger count) : count_(count) {}
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return count_; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override {
        return view.dequeueReusableCellWithReuseIdentifier("picture", path);
    }

private:
    NSInteger count_;
};

class PostCellLayouts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Cell::registerTextLayoutCache();
    }
    void TearDown() override {
        Cell::unregisterTextLayoutCache();
        PlatformTest::TearDown();
    }
    static std::string repeated(const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    }
};

class PostCellCard : public PostCellLayouts {
protected:
    // Fills the card as the posts tab does, in its order, and lays it out.
    void fill(const std::string& text, NSInteger pictures, const std::string& name, const std::string& quoted) {
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        cell = Cell::create(CGRectMake(0, 0, width, 800));
        cell->imagesCollectionView()->registerClass<UICollectionViewCell>("picture");
        refill(text, pictures, name, quoted);
    }
    // The same card given another item (a reused cell).
    void refill(const std::string& text, NSInteger pictures, const std::string& name, const std::string& quoted) {
        source = std::make_shared<StripSource>(pictures);
        cell->imagesCollectionView()->setDataSource(source);
        cell->imagesCollectionView()->reloadData();
        cell->setCurrentIndexPath(NSIndexPath::indexPathForItem(0, 0));
        cell->setTimelineIcontype(3);
        cell->typeKeyLabel()->setText(std::string("发表了评论"));
        cell->setTypeContent(text);
        cell->setHasCommentImage(pictures > 0);
        cell->setReferenceTitleName(name);
        cell->setReferenceTitleContent(quoted);
        cell->setIsReferenceSeperatorViewHidden(quoted.empty());
        cell->gameLabel()->setText(std::string("Game"));
        cell->layoutIfNeeded();
    }
    std::vector<CGRect> partFrames() const {
        std::vector<CGRect> frames;
        for (const UIView* part : std::initializer_list<const UIView*>{
                 cell->typeContentLabel().get(), cell->imagesCollectionView().get(),
                 cell->referenceBackgroundButton().get(), cell->referenceTitleNameLabel().get(),
                 cell->referenceTitleContentLabel().get(), cell->referenceSeperatorView().get(),
                 cell->gameLabel().get()}) {
            frames.push_back(part->frame());
        }
        return frames;
    }
    std::shared_ptr<Cell> cell;
    std::shared_ptr<StripSource> source;
};

}  // namespace

TEST_F(PostCellLayouts, CacheHitsByTextAndIndexPath) {
    const auto first = Cell::layoutForContent("hello", NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(Cell::layoutForContent("hello", NSIndexPath::indexPathForItem(0, 0)), first);  // a hit
    EXPECT_NE(Cell::layoutForContent("hello", NSIndexPath::indexPathForItem(1, 0)), first);  // its own entry
    const auto cache = ZUNTextLayoutCacheManager::manager()->cacheForName(Cell::contentCacheName());
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->count(), 2u);
    // A changed text at the same place adds an entry and keeps the old one.
    EXPECT_TRUE(Cell::layoutForContent("changed", NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_EQ(cache->count(), 3u);
    EXPECT_EQ(Cell::layoutForContent("hello", NSIndexPath::indexPathForItem(0, 0)), first);

    // Quoted texts are keyed by the name too.
    const auto quoted = Cell::layoutForReferenceTitle("quoted", "Ann", NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(Cell::layoutForReferenceTitle("quoted", "Ann", NSIndexPath::indexPathForItem(0, 0)), quoted);
    EXPECT_NE(Cell::layoutForReferenceTitle("quoted", "Bob", NSIndexPath::indexPathForItem(0, 0)), quoted);

    // The entries are the ones a look-up with the user infos as dictionaries finds.
    const auto manager = ZUNTextLayoutCacheManager::manager();
    const Json at0 = Json::array({0, 0});
    EXPECT_EQ(
        manager->layoutForText("hello", Json{{ZUNOtherHomepagePostCellIndexPathKey, at0}}, Cell::contentCacheName()),
        first);
    EXPECT_EQ(manager->layoutForText("quoted",
                                     Json{{ZUNOtherHomepagePostCellReferenceTitleNameKey, "Ann"},
                                          {ZUNOtherHomepagePostCellIndexPathKey, at0}},
                                     Cell::referenceTitleCacheName()),
              quoted);
    EXPECT_EQ(cache->count(), 3u);
    const auto section2 = manager->layoutForText(
        "hello", Json{{ZUNOtherHomepagePostCellIndexPathKey, Json::array({2, 5})}}, Cell::contentCacheName());
    EXPECT_EQ(Cell::layoutForContent("hello", NSIndexPath::indexPathForRow(5, 2)), section2);
    EXPECT_EQ(cache->count(), 4u);
}

TEST_F(PostCellLayouts, NoLayoutWithoutTextNameOrCaches) {
    const NSIndexPath at = NSIndexPath::indexPathForItem(0, 0);
    EXPECT_FALSE(Cell::layoutForContent("", at));
    EXPECT_FALSE(Cell::layoutForReferenceTitle("quoted", "", at));
    EXPECT_FALSE(Cell::layoutForReferenceTitle("", "Ann", at));
    const double pictureRow = std::round(cardTestUnits(128));
    EXPECT_EQ(Cell::referenceHeightWithTitleName("", "quoted", at), pictureRow);
    EXPECT_EQ(Cell::referenceHeightWithTitleName("Ann", "", at), pictureRow);

    Cell::unregisterTextLayoutCache();
    EXPECT_FALSE(Cell::layoutForContent("hello", at));
    EXPECT_EQ(Cell::contentHeightWithContent("hello", at), 0);
    EXPECT_EQ(Cell::referenceHeightWithTitleName("Ann", "quoted", at), pictureRow);
}

TEST_F(PostCellLayouts, HeightsFromTheLayouts) {
    const NSIndexPath at = NSIndexPath::indexPathForItem(0, 0);
    const double oneRow = Cell::contentHeightWithContent("short", at);
    EXPECT_GT(oneRow, 0);
    // 150 characters: laid out from the first 100, at most two rows.
    const std::string longText = repeated("word ", 30);
    const auto layout = Cell::layoutForContent(longText, at);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->text()->length(), 100u);
    EXPECT_EQ(layout->rowCount(), 2u);
    EXPECT_EQ(Cell::contentHeightWithContent(longText, at), layout->textBoundingSize().height);
    EXPECT_GT(Cell::contentHeightWithContent(longText, at), oneRow);

    // The reference block: icon + quoted row + 75 u.
    const auto quoted = Cell::layoutForReferenceTitle("quoted", "Ann", at);
    ASSERT_TRUE(quoted);
    const double icon = ZUNOtherHomepageStyleSheet::currentStyleSheet()->sizeOfReferenceIcon().height;
    EXPECT_NEAR(Cell::referenceHeightWithTitleName("Ann", "quoted", at),
                icon + quoted->textBoundingSize().height + cardTestUnits(75), 1e-9);

    // A longer name leaves less room for the quoted text, on one row.
    const auto shortName = Cell::layoutForReferenceTitle("quoted", "A", at);
    const auto longName = Cell::layoutForReferenceTitle("quoted", "A much longer nickname", at);
    const CGFloat screen = UIScreen::mainScreen()->bounds().size.width;
    EXPECT_DOUBLE_EQ(longName->containerSize().width,
                     screen - (Cell::referenceTitleNameWidth("A much longer nickname") + cardTestUnits(168)));
    EXPECT_LT(longName->containerSize().width, shortName->containerSize().width);
    EXPECT_EQ(longName->maximumRows(), 1u);
    EXPECT_EQ(Cell::referenceTitleNameWidth(""), 0);
}

TEST_F(PostCellLayouts, TheCutNeverSplitsACharacterOrATag) {
    const NSIndexPath at = NSIndexPath::indexPathForItem(0, 0);
    // 99 units, then a surrogate pair across the hundredth unit.
    const std::string pair = repeated("a", 99) + "😀" + "tail";
    const auto layout = Cell::layoutForContent(pair, at);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->text()->string(), repeated("a", 99));
}

TEST_F(PostCellLayouts, LayoutsComeBackTheSameAfterAMemoryWarning) {
    const NSIndexPath at = NSIndexPath::indexPathForItem(2, 0);
    const auto before = Cell::layoutForContent("some text here", at);
    ZUNTextLayoutCacheManager::manager()->cacheForName(Cell::contentCacheName())->removeAllObjects();
    const auto after = Cell::layoutForContent("some text here", at);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->textBoundingSize(), before->textBoundingSize());
}

TEST_F(PostCellCard, TextPicturesAndQuotedComment) {
    const auto& css = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    fill("my words", 3, "Ann", "quoted words");
    const CGRect key = cell->typeKeyLabel()->frame();
    const CGRect text = cell->typeContentLabel()->frame();
    const CGRect strip = cell->imagesCollectionView()->frame();
    const CGRect block = cell->referenceBackgroundButton()->frame();
    EXPECT_NEAR(CGRectGetMinY(text), CGRectGetMaxY(key) + cardTestUnits(8), cardTestPixel());
    EXPECT_NEAR(CGRectGetMinY(strip), CGRectGetMaxY(text) + css.lengthOfVerticalSpacing1(), cardTestPixel());
    EXPECT_NEAR(strip.size.width, 3 * css.sizeOfCommentImage().width + 2 * css.lengthOfHorizontalSpacing2(),
                cardTestPixel());
    EXPECT_NEAR(strip.size.height, css.sizeOfCommentImage().height + 1, cardTestPixel());
    EXPECT_NEAR(CGRectGetMinY(block), CGRectGetMaxY(strip) + css.heightOfReferenceBackgroundButtonToTop(),
                cardTestPixel());
    EXPECT_NEAR(block.size.height, Cell::referenceHeightWithTitleName("Ann", "quoted words", cell->currentIndexPath()),
                cardTestPixel());
    EXPECT_GT(block.size.height, std::round(cardTestUnits(128)));
    EXPECT_EQ(cell->typeContentLabel()->textLayout(), Cell::layoutForContent("my words", cell->currentIndexPath()));
    EXPECT_NEAR(CGRectGetMinY(cell->gameLabel()->frame()), CGRectGetMaxY(block) + css.lengthOfVerticalSpacing4(),
                cardTestPixel());
    // The name with a full-width colon; the touch area is shown.
    ASSERT_TRUE(cell->referenceTitleNameLabel()->attributedText());
    EXPECT_EQ(cell->referenceTitleNameLabel()->attributedText()->string(), "Ann：");
    EXPECT_FALSE(cell->referenceTitleNameButton()->isHidden());
}

TEST_F(PostCellCard, NoTextNoPicturesHangsTheBlockUnderTheTitle) {
    const auto& css = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    fill("", 0, "", "");
    const CGRect key = cell->typeKeyLabel()->frame();
    const CGRect strip = cell->imagesCollectionView()->frame();
    EXPECT_EQ(strip.size.width, 0);
    EXPECT_EQ(strip.size.height, 0);
    EXPECT_EQ(cell->topViewOfReferenceBackgroundButton(), cell->typeKeyLabel());
    const CGRect block = cell->referenceBackgroundButton()->frame();
    EXPECT_NEAR(CGRectGetMinY(block), CGRectGetMaxY(key) + css.heightOfReferenceBackgroundButtonToTop(),
                cardTestPixel());
    EXPECT_NEAR(block.size.height, std::round(cardTestUnits(128)), cardTestPixel());
    EXPECT_TRUE(cell->referenceTitleNameButton()->isHidden());
    EXPECT_TRUE(cell->referenceSeperatorView()->isHidden());
}

TEST_F(PostCellCard, TenPicturesRunPastTheCard) {
    fill("text", 10, "Ann", "quoted");
    EXPECT_GT(CGRectGetMaxX(cell->imagesCollectionView()->frame()), cell->bounds().size.width);
}

TEST_F(PostCellCard, CountAndNameTaps) {
    fill("text", 0, "Ann", "quoted");
    cell->setReferenceIconCount("");
    EXPECT_TRUE(cell->referenceIconCountLabel()->isHidden());
    cell->setReferenceIconCount("共3张");
    EXPECT_FALSE(cell->referenceIconCountLabel()->isHidden());

    int nameTaps = 0;
    int blockTaps = 0;
    cell->referenceTitleNameBlock = [&] { ++nameTaps; };
    cell->referenceButtonAction = [&](const std::shared_ptr<UIButton>& button) {
        EXPECT_EQ(button, cell->referenceBackgroundButton());
        ++blockTaps;
    };
    cell->referenceTitleNameButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    cell->referenceBackgroundButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(nameTaps, 1);
    EXPECT_EQ(blockTaps, 1);
}

TEST_F(PostCellCard, PressingTheNameColoursItButNotTheColon) {
    fill("text", 0, "Ann", "quoted");
    const auto& css = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const auto colourAt = [&](NSUInteger index) {
        return cell->referenceTitleNameLabel()
            ->attributedText()
            ->attribute(NSForegroundColorAttributeName, index)
            .object<UIColor>();
    };
    const auto rest = colorWithHexString("#5592df");
    EXPECT_EQ(*colourAt(0), *rest);
    EXPECT_EQ(*colourAt(3), *css.colorOfDarkerText());
    int taps = 0;
    cell->referenceTitleNameBlock = [&] { ++taps; };
    const auto& name = cell->referenceTitleNameButton();
    name->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(*colourAt(0), *css.colorOfSlightBlueTint());
    EXPECT_EQ(*colourAt(3), *css.colorOfDarkerText());
    name->sendActionsForControlEvents(UIControlEventTouchDragExit);  // dragged out: no tap
    EXPECT_EQ(*colourAt(0), *rest);
    EXPECT_EQ(taps, 0);
    name->sendActionsForControlEvents(UIControlEventTouchDown);
    name->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(*colourAt(0), *rest);
    EXPECT_EQ(taps, 1);
    // The touch area covers the name grown by 24 u, 6 u short of its right edge.
    cell->layoutIfNeeded();
    const CGRect label = cell->referenceTitleNameLabel()->frame();
    const CGRect area = name->frame();
    EXPECT_NEAR(area.origin.x, label.origin.x - cardTestUnits(24), 1e-9);
    EXPECT_NEAR(CGRectGetMaxX(area), CGRectGetMaxX(label) - cardTestUnits(6), 1e-9);
    EXPECT_NEAR(area.size.height, label.size.height + cardTestUnits(48), 1e-9);
}

TEST_F(PostCellCard, TheSameNameGivenAgainShowsAsTheCardDrawsItWhateverTheLabelWentThrough) {
    const auto& css = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    struct Meddling {
        const char* name;
        std::function<void(UILabel&)> apply;
    };
    const std::vector<Meddling> cases = {
        {"nothing", [](UILabel&) {}},
        {"a plain text", [](UILabel& label) { label.setText("Bob"); }},
        {"a colour", [](UILabel& label) { label.setTextColor(UIColor::redColor()); }},
        {"a font", [](UILabel& label) { label.setFont(UIFont::systemFontOfSize(40)); }},
        {"no text", [](UILabel& label) { label.setAttributedText(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill("text", 0, "Ann", "quoted");
        c.apply(*cell->referenceTitleNameLabel());
        cell->setReferenceTitleName("Ann");  // a reused card, the same item
        const auto text = cell->referenceTitleNameLabel()->attributedText();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), "Ann：");
        EXPECT_EQ(*text->attribute(NSForegroundColorAttributeName, 0).object<UIColor>(),
                  *colorWithHexString("#5592df"));
        EXPECT_EQ(*text->attribute(NSForegroundColorAttributeName, 3).object<UIColor>(), *css.colorOfDarkerText());
        EXPECT_EQ(*text->attribute(NSFontAttributeName, 0).object<UIFont>(), *css.fontOfH4());
    }
}

TEST_F(PostCellCard, AReusedCardStandsAsANewOneWhateverItShowedBefore) {
    // A reused card changes only the constraints whose constants differ from
    // what the item before left; whatever came before, its parts stand where
    // a new card's would.
    struct Item {
        const char* text;
        NSInteger pictures;
        const char* name;
        const char* quoted;
    };
    const Item items[] = {
        {"my words", 3, "Ann", "quoted words"},
        {"", 0, "", ""},
        {"text", 0, "Ann", "quoted"},
        {"a longer text that runs over two rows of the card, or nearly so", 2, "Bob", ""},
    };
    for (const Item& before : items) {
        for (const Item& now : items) {
            SCOPED_TRACE(std::string(before.text) + " then " + now.text);
            fill(now.text, now.pictures, now.name, now.quoted);
            const std::vector<CGRect> fresh = partFrames();
            fill(before.text, before.pictures, before.name, before.quoted);
            refill(now.text, now.pictures, now.name, now.quoted);
            EXPECT_EQ(partFrames(), fresh);
        }
    }

    // The same item again after the card's constraints were changed behind
    // its back: they are put right.
    fill("text", 0, "Ann", "quoted");
    const std::vector<CGRect> fresh = partFrames();
    ConstraintBuilder::update(cell->referenceSeperatorView(), [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(cell->referenceTitleContentLabel())).offset(40);
    });
    ConstraintBuilder::update(cell->referenceBackgroundButton(),
                              [&](ConstraintMaker& make) { make.height().equalTo(300); });
    cell->layoutIfNeeded();
    EXPECT_NE(partFrames(), fresh);
    refill("text", 0, "Ann", "quoted");
    EXPECT_EQ(partFrames(), fresh);
}

TEST_F(PostCellCard, ShownAgainTheCardShowsWhatTheCachesAnswerForWhatItShowsNow) {
    // A card given the same item again keeps the layouts its labels hold (the
    // ones the caches answer for it); after any change of what it shows, or of
    // the caches, or of its labels behind its back, its labels hold what the
    // caches answer for what it shows now.
    struct Shown {
        NSInteger row;
        std::string text, name, quoted;
    };
    const auto show = [&](const Shown& item) {
        cell->setCurrentIndexPath(NSIndexPath::indexPathForItem(item.row, 0));
        cell->setTypeContent(item.text);
        cell->setReferenceTitleName(item.name);
        cell->setReferenceTitleContent(item.quoted);
    };
    const auto expectShown = [&](const Shown& item) {
        const NSIndexPath at = NSIndexPath::indexPathForItem(item.row, 0);
        EXPECT_EQ(cell->typeContentLabel()->textLayout(), Cell::layoutForContent(item.text, at));
        EXPECT_EQ(cell->referenceTitleContentLabel()->textLayout(),
                  Cell::layoutForReferenceTitle(item.quoted, item.name, at));
    };
    const auto emptyCaches = [] {
        auto manager = ZUNTextLayoutCacheManager::manager();
        manager->cacheForName(Cell::contentCacheName())->removeAllObjects();
        manager->cacheForName(Cell::referenceTitleCacheName())->removeAllObjects();
    };
    const Shown first{0, "my words", "Ann", "quoted words"};
    struct Case {
        const char* what;
        Shown now;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"the same item", first, nullptr},
        {"another text", {0, "other words", "Ann", "quoted words"}, nullptr},
        {"another name", {0, "my words", "Bob", "quoted words"}, nullptr},
        {"another quoted text", {0, "my words", "Ann", "other quote"}, nullptr},
        {"another row", {1, "my words", "Ann", "quoted words"}, nullptr},
        {"no text, no name", {0, "", "", "quoted words"}, nullptr},
        {"the caches emptied", first, emptyCaches},
        {"the caches made anew", first,
         [] {
             Cell::unregisterTextLayoutCache();
             Cell::registerTextLayoutCache();
         }},
        {"no caches", first, [] { Cell::unregisterTextLayoutCache(); }},
        {"the labels given other layouts", first,
         [&] {
             cell->typeContentLabel()->setTextLayout(nullptr);
             cell->referenceTitleContentLabel()->setTextLayout(
                 Cell::layoutForReferenceTitle("other quote", "Ann", NSIndexPath::indexPathForItem(0, 0)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell::registerTextLayoutCache();
        fill(first.text, 0, first.name, first.quoted);
        show(first);
        const auto content = cell->typeContentLabel()->textLayout();
        const auto quoted = cell->referenceTitleContentLabel()->textLayout();
        ASSERT_TRUE(content && quoted);
        if (c.meanwhile) c.meanwhile();
        show(c.now);
        expectShown(c.now);
        if (!c.meanwhile && c.now.row == first.row && c.now.text == first.text && c.now.name == first.name &&
            c.now.quoted == first.quoted) {
            EXPECT_EQ(cell->typeContentLabel()->textLayout(), content);
            EXPECT_EQ(cell->referenceTitleContentLabel()->textLayout(), quoted);
        }
        // And back to the first item.
        show(first);
        expectShown(first);
    }
}

TEST(PostCellTextCut, KeepsWholeCharactersAndTags) {
    const auto cut = [](const std::string& text, NSInteger n) {
        return zun_truncatedStringOnCharacterBoundaryForRevavEmojiTextParser(text, n);
    };
    EXPECT_EQ(cut("short", 100), "short");
    EXPECT_EQ(cut("abcdef", 3), "abc");
    EXPECT_EQ(cut("ab😀cd", 3), "ab");              // the pair would be split
    EXPECT_EQ(cut("ab👩‍👧cd", 5), "ab");    // a joined emoji goes whole
    EXPECT_EQ(cut("abc#123 and more", 5), "abc");  // "#1" would name another emoji
    EXPECT_EQ(cut("abc#12 and more", 6), "abc#12");
    EXPECT_EQ(cut("abc", -1), "");
}

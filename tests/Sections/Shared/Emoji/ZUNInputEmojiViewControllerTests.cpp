#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiCells.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiGroups.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

class ZUNInputEmojiViewControllerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        panel = ZUNInputEmojiViewController::create();
        panel->view()->setFrame(CGRectMake(0, 460, 375, 207));
        window->addSubview(panel->view());
        panel->currentEmojiGroupChangedBlock = [this] { ++groupChanges; };
        window->layoutIfNeeded();
    }
    void showPage(double page) {
        panel->collectionView()->setContentOffset(CGPointMake(page * 375, 0));
        panel->collectionView()->layoutIfNeeded();
    }
    // The centre of an item in the collection view's content.
    CGPoint centreOf(NSIndexPath path) {
        const auto cell = panel->collectionView()->cellForItemAtIndexPath(path);
        return cell ? CGPointMake(CGRectGetMidX(cell->frame()), CGRectGetMidY(cell->frame())) : CGPointZero;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNInputEmojiViewController> panel;
    int groupChanges = 0;
};

TEST_F(ZUNInputEmojiViewControllerTest, GroupsPagesAndLayoutOnA375PointScreen) {
    ASSERT_EQ(panel->allGroups().size(), 3u);
    EXPECT_EQ(panel->sendButtonTitle(), "发送");
    EXPECT_EQ(panel->collectionView()->numberOfSections(), 7 + 3 + 1);
    EXPECT_EQ(panel->emojiGroupSegmentedControl()->numberOfSegments(), 3u);
    EXPECT_EQ(panel->indexPathForIndexPathInCollectionView(NSIndexPath::indexPathForItem(5, 8)),
              (std::array<std::int64_t, 3>{1, 1, 5}));
    EXPECT_EQ(panel->indexPathForIndexPathInCollectionView(NSIndexPath::indexPathForItem(0, 10)),
              (std::array<std::int64_t, 3>{2, 0, 0}));
    EXPECT_FALSE(panel->indexPathForIndexPathInCollectionView(NSIndexPath::indexPathForItem(0, 11)));

    EXPECT_EQ(panel->collectionView()->frame(), CGRectMake(0, 0, 375, 151));
    EXPECT_EQ(panel->bottomBarView()->frame(), CGRectMake(0, 165, 375, 42));
    EXPECT_DOUBLE_EQ(panel->pageControl()->frame().origin.y, 143);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(panel->pageControl()->frame()), 165);
    EXPECT_EQ(panel->sendButton()->frame().size, CGSizeMake(65, 29));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(panel->sendButton()->frame()), 375 - 8);
    EXPECT_DOUBLE_EQ(panel->emojiGroupSegmentedControl()->widthForSegmentAtIndex(0), 63);
    EXPECT_EQ(panel->pageControl()->numberOfPages(), 7);

    // The open tab: no top line over the selected segment (segment 0 here).
    const auto& lines = panel->emojiGroupSegmentedControlSeperatorLineViews();
    EXPECT_DOUBLE_EQ(lines[1]->frame().origin.x, -0.5);  // x1 = −0.5 for segment 0
    EXPECT_DOUBLE_EQ(lines[2]->frame().origin.x, -0.5 + 63 + 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(lines[2]->frame()), 375);

    panel->setEmoticon(false);
    EXPECT_EQ(panel->groups().size(), 2u);
    EXPECT_EQ(panel->collectionView()->numberOfSections(), 10);
    EXPECT_EQ(panel->emojiGroupSegmentedControl()->numberOfSegments(), 2u);
}

TEST_F(ZUNInputEmojiViewControllerTest, PagingFollowsTheGroups) {
    showPage(3);
    EXPECT_EQ(panel->pageControl()->currentPage(), 3);
    EXPECT_EQ(groupChanges, 0);
    showPage(6.49);  // the middle is still on page 6
    EXPECT_EQ(panel->emojiGroupSegmentedControl()->selectedSegmentIndex(), 0);
    showPage(6.51);  // half of the next page is in view
    EXPECT_EQ(panel->emojiGroupSegmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(panel->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(panel->pageControl()->currentPage(), 0);
    EXPECT_EQ(groupChanges, 1);
    showPage(8);
    EXPECT_EQ(groupChanges, 1);
    EXPECT_EQ(panel->pageControl()->currentPage(), 1);

    // The sticker page: one page (control hidden), no send button.
    showPage(10);
    EXPECT_EQ(groupChanges, 2);
    EXPECT_FALSE(panel->currentInputtingToTextView());
    EXPECT_EQ(panel->pageControl()->numberOfPages(), 1);
    advance(0.5);
    EXPECT_EQ(panel->sendButton()->alpha(), 0);
    EXPECT_FALSE(panel->sendButton()->isUserInteractionEnabled());
    showPage(9);
    advance(0.5);
    EXPECT_EQ(panel->sendButton()->alpha(), 1);
    EXPECT_TRUE(panel->currentInputtingToTextView());
}

TEST_F(ZUNInputEmojiViewControllerTest, TappingASegmentJumpsToItsFirstPageOnce) {
    showPage(8);
    groupChanges = 0;
    const auto control = panel->emojiGroupSegmentedControl();
    ASSERT_TRUE(PlatformTouchSimulator::tap(control, CGPointMake(63 + 30, 20)));
    EXPECT_EQ(panel->collectionView()->contentOffset().x, 7 * 375);
    EXPECT_EQ(groupChanges, 1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(control, CGPointMake(2 * 63 + 30, 20)));
    EXPECT_EQ(panel->collectionView()->contentOffset().x, 10 * 375);
    EXPECT_EQ(groupChanges, 2);
}

TEST_F(ZUNInputEmojiViewControllerTest, PicksReachTheComposerAndItsTextView) {
    auto textView = std::make_shared<UITextView>(CGRectMake(0, 0, 375, 100));
    window->addSubview(textView);
    ASSERT_TRUE(textView->becomeFirstResponder());
    std::vector<std::string> packs;
    int backspaces = 0, sends = 0;
    std::vector<std::int64_t> stickers;
    panel->charEmojiPickedBlock = [&](const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack) {
        packs.push_back(pack ? pack->name() : "");
        textView->insertText(text);
    };
    panel->backspacePickedBlock = [&] {
        ++backspaces;
        textView->deleteBackward();
    };
    panel->sendButtonTouchedBlock = [&] { ++sends; };
    panel->emoticonEmojiPickedBlock = [&](const std::shared_ptr<ZUNEmojiPack>&, std::int64_t index) {
        stickers.push_back(index);
    };
    const auto& collection = panel->collectionView();
    EXPECT_TRUE(collection->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());  // deselected after the pick
    showPage(7);
    EXPECT_TRUE(collection->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 7)));
    const std::string firstChar = ZUNEmojiDataManager::manager()->charEmojis()[0];
    EXPECT_EQ(textView->text(), "#1\xE2\x80\x8B" + firstChar);
    EXPECT_TRUE(collection->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(23, 7)));  // backspace
    EXPECT_EQ(textView->text(), "#1\xE2\x80\x8B");
    EXPECT_EQ(packs, (std::vector<std::string>{"revav_emoji", ""}));
    EXPECT_EQ(backspaces, 1);
    showPage(10);
    EXPECT_TRUE(collection->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(1, 10)));
    EXPECT_EQ(stickers, std::vector<std::int64_t>{5});
    showPage(0);
    advance(0.5);
    ASSERT_TRUE(PlatformTouchSimulator::tap(panel->sendButton()));
    EXPECT_EQ(sends, 1);
}

TEST_F(ZUNInputEmojiViewControllerTest, LongPressPreviewsStickersAndEndsOffThem) {
    showPage(10);
    const auto& collection = panel->collectionView();
    auto group = std::dynamic_pointer_cast<ZUNInputEmoticonEmoji>(panel->groups()[2]);
    ASSERT_TRUE(group);
    const auto bubble = group->emoticonPreviewView();

    std::int64_t index = ZUNInputEmojiViewController::kGroupNone;
    index = panel->longPressed(UIGestureRecognizerStateBegan, centreOf(NSIndexPath::indexPathForItem(0, 10)), index);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(bubble->isHidden());
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(0, 10)});
    index = panel->longPressed(UIGestureRecognizerStateChanged, centreOf(NSIndexPath::indexPathForItem(2, 10)), index);
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(2, 10)});
    // Off every item: the preview ends.
    index = panel->longPressed(UIGestureRecognizerStateChanged, CGPointMake(10 * 375 + 2, 2), index);
    EXPECT_EQ(index, ZUNInputEmojiViewController::kGroupNone);
    EXPECT_TRUE(bubble->isHidden());
    EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());
    // Back on a sticker, then the finger lifts.
    index = panel->longPressed(UIGestureRecognizerStateChanged, centreOf(NSIndexPath::indexPathForItem(1, 10)), index);
    EXPECT_FALSE(bubble->isHidden());
    index = panel->longPressed(UIGestureRecognizerStateEnded, centreOf(NSIndexPath::indexPathForItem(1, 10)), index);
    EXPECT_EQ(index, ZUNInputEmojiViewController::kGroupNone);
    EXPECT_TRUE(bubble->isHidden());
    EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());
}

}  // namespace

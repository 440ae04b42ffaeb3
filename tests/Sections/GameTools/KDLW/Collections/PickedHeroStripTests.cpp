/*
 * Tests the strip that collects picked heroes above a done button. The strip sits in a window, and
 * heroes are set, added, removed or closed by a tap; after that its list, the button's title and
 * state and the placeholder have to agree. The button depends on the count lying within a minimum
 * and a maximum, which start at 2 and 6 and can be changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../../Support/PlatformTest.h"
#include "../../../../Support/RunLoopPump.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickedHeroView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

namespace {

// The heroes get names but no ids, and the lists are compared by object, so a test has to keep the
// list it made.
ZUNKDLWHeroModels heroes(int count) {
    ZUNKDLWHeroModels list;
    for (int i = 0; i < count; ++i) {
        auto model = std::make_shared<ZUNKDLWHeroModel>();
        model->name = "h" + std::to_string(i);
        list.push_back(model);
    }
    return list;
}

class PickedHeroStrip : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        strip = ZUNKDLWPickedHeroView::initWithFrame(CGRectMake(0, 467, 375, 100));
        root->view()->addSubview(strip);
        settle();
    }
    // Queued work runs first, then the clock moves on so that timed steps such as animations end,
    // then the work these have queued runs. Layout comes last, when the row's content is final.
    void settle() {
        runUntilIdle();
        advance(1);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    std::optional<std::string> doneTitle() const {
        return strip->completeButton()->titleForState(UIControlStateNormal);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNKDLWPickedHeroView> strip;
};

// The done button is enabled only between the bounds; the placeholder shows
// only while the strip is empty.
TEST_F(PickedHeroStrip, TheDoneButtonFollowsTheCountWithinTheBounds) {
    EXPECT_EQ(strip->placeholderLabel()->text(), "请选择2-6个英雄");
    EXPECT_FALSE(strip->placeholderLabel()->isHidden());
    EXPECT_EQ(doneTitle(), "完成 0");
    EXPECT_FALSE(strip->completeButton()->isEnabled());

    struct Case {
        int count;
        bool enabled;
    };
    // Both bounds belong to the allowed range: 2 and 6 enable the button, 1 and 7 do not. Seven
    // heroes are still held and counted, so the strip itself does not cut the list.
    for (const auto& c : {Case{1, false}, Case{2, true}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.count);
        strip->setHeroModels(heroes(c.count));
        EXPECT_TRUE(strip->placeholderLabel()->isHidden());
        EXPECT_EQ(doneTitle(), "完成 " + std::to_string(c.count));
        EXPECT_EQ(strip->completeButton()->isEnabled(), c.enabled);
    }
    // The strip still holds the seven heroes of the last case, so the wider bounds must
    // re-evaluate the button without a new list.
    strip->setMinimumCountOfHeros(1);
    strip->setMaximumCountOfHeros(9);
    EXPECT_TRUE(strip->completeButton()->isEnabled());
    strip->setHeroModels({});
    // The placeholder's text is made from the current bounds, not fixed.
    EXPECT_EQ(strip->placeholderLabel()->text(), "请选择1-9个英雄");
    EXPECT_FALSE(strip->placeholderLabel()->isHidden());
}

TEST_F(PickedHeroStrip, AddingRemovingAndClosingKeepTheStripInStep) {
    auto list = heroes(3);
    strip->addHeroModel(list[0]);
    strip->addHeroModel(list[1]);
    strip->addHeroModel(list[1]);  // held already
    strip->removeHeroModel(list[2]);  // not held
    settle();
    EXPECT_EQ(strip->heroModels(), (ZUNKDLWHeroModels{list[0], list[1]}));
    EXPECT_EQ(doneTitle(), "完成 2");
    EXPECT_TRUE(strip->completeButton()->isEnabled());

    ZUNKDLWHeroModels closed;
    strip->heroClosedBlock = [&](const std::shared_ptr<ZUNKDLWHeroModel>& h) { closed.push_back(h); };
    auto row = strip->heroCollectionViewController()->collectionView();
    row->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewClosableCell>(
        row->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell->closeButton()));
    settle();
    EXPECT_EQ(closed, (ZUNKDLWHeroModels{list[0]}));
    // The strip drops the closed hero itself, besides telling the block. One hero is left, below
    // the minimum of 2, so the button goes off again.
    EXPECT_EQ(strip->heroModels(), (ZUNKDLWHeroModels{list[1]}));
    EXPECT_EQ(doneTitle(), "完成 1");
    EXPECT_FALSE(strip->completeButton()->isEnabled());
}

}  // namespace

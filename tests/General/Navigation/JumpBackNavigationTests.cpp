#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Controls/ZUNGuidanceManager.h"
#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/ZUNGuidanceManager+JumpBackNavigation.h"
#include "General/Navigation/ZUNJumpBackCollectionViewFlowLayout.h"
#include "General/Navigation/ZUNJumpBackNavigationCollectionViewCell.h"
#include "General/Navigation/ZUNJumpBackNavigationSelectionIndicatorView.h"
#include "General/Navigation/ZUNJumpBackSelectionViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

std::vector<std::string> gJumpBackCalls;

// A page that records its appearance calls and may refuse going back.
class JumpBackPage : public ZUNUIViewController, public ZUNWillGoBack {
public:
    explicit JumpBackPage(std::string name) : name_(std::move(name)) { setTitle(name_); }
    void viewDidLoad() override {
        ZUNUIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::colorWithRed(0.2, 0.4, 0.6, 1));
    }
    void viewWillAppear(bool animated) override {
        ZUNUIViewController::viewWillAppear(animated);
        gJumpBackCalls.push_back(name_ + " willAppear");
    }
    void viewDidAppear(bool animated) override {
        ZUNUIViewController::viewDidAppear(animated);
        gJumpBackCalls.push_back(name_ + " didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ZUNUIViewController::viewWillDisappear(animated);
        gJumpBackCalls.push_back(name_ + " willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ZUNUIViewController::viewDidDisappear(animated);
        gJumpBackCalls.push_back(name_ + " didDisappear");
    }
    bool willGoBack() override {
        gJumpBackCalls.push_back(name_ + " willGoBack");
        return mayGoBack;
    }
    bool mayGoBack = true;

private:
    std::string name_;
};

class JumpBack : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gJumpBackCalls.clear();
        for (int i = 0; i < 5; ++i) pages.push_back(std::make_shared<JumpBackPage>("p" + std::to_string(i)));
        navigation = ZUNUINavigationController::initWithRootViewController(pages[0]);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        for (size_t i = 1; i < pages.size(); ++i) {
            navigation->pushViewController(pages[i], false);
            runUntilIdle();
        }
        helper = ZUNJumpBackNavigationBarHelper::helperOf(*navigation->navigationBar());
        ASSERT_TRUE(helper);
    }

    // Opens the selector as the long press does and waits for every card.
    std::shared_ptr<ZUNJumpBackSelectionViewController> open() {
        helper->backButtonItemLongPressed();
        auto selector =
            std::dynamic_pointer_cast<ZUNJumpBackSelectionViewController>(navigation->presentedViewController());
        if (!selector) return nullptr;
        EXPECT_TRUE(runUntil([&] { return selector->captureFinished(); }, 120));
        advance(1);  // the opening animation
        return selector;
    }

    void choose(const std::shared_ptr<ZUNJumpBackSelectionViewController>& selector, long position) {
        gJumpBackCalls.clear();
        selector->didSelectItemAtIndexPath(*selector->collectionView(), NSIndexPath::indexPathForItem(position, 0));
        advance(2);
        runUntilIdle();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::vector<std::shared_ptr<JumpBackPage>> pages;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNJumpBackNavigationBarHelper> helper;
};

TEST_F(JumpBack, SelectorShowsEveryPageAndChoosingTheSecondPopsToIt) {
    setZun_jumpBackNavigationNote(*pages[2], std::string("视频"));
    pages[2]->setTitle(std::string());
    int willAppearRuns = 0;
    setZun_jumpBackWillAppear(*pages[1], [&] { ++willAppearRuns; });

    auto selector = open();
    ASSERT_TRUE(selector);
    ASSERT_EQ(selector->snapshotImages().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(selector->snapshotImages()[i]) << i;
        EXPECT_TRUE(selector->blurrySnapshotImages()[i]) << i;
    }
    auto collection = selector->collectionView();
    EXPECT_EQ(collection->numberOfItemsInSection(0), 5);
    EXPECT_NEAR(selector->currentItemIndex(), 5.0, 1e-9);  // the top card centred
    EXPECT_EQ(selector->selectionIndicatorView()->total(), 5);
    auto card = [&](long i) {
        collection->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0), UICollectionViewScrollPositionNone,
                                            false);
        collection->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNJumpBackNavigationCollectionViewCell>(
            collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
    };
    auto c2 = card(2);
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->title(), "视频");
    EXPECT_EQ(c2->image(), selector->snapshotImages()[2]);
    selector->scrollToLastItem();

    choose(selector, 1);
    EXPECT_FALSE(navigation->presentedViewController());
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), pages[1]);
    EXPECT_EQ(willAppearRuns, 1);
    EXPECT_EQ(gJumpBackCalls, (std::vector<std::string>{"p4 willGoBack", "p4 willDisappear", "p1 willAppear",
                                                        "p4 didDisappear", "p1 didAppear"}));
}

TEST_F(JumpBack, FlicksMoveAtLeastOneCardAndEdgesStopShort) {
    auto selector = open();
    ASSERT_TRUE(selector);
    auto collection = selector->collectionView();
    auto layout = std::static_pointer_cast<ZUNJumpBackCollectionViewFlowLayout>(selector->collectionViewLayout());
    const double p = layout->pitch();
    const CGPoint here = collection->contentOffset();  // the last card centred: x = 4 pitches
    EXPECT_NEAR(here.x, 4 * p, 1e-9);
    struct Case {
        double velocity;
        double x;
    };
    for (const Case& c : {Case{-0.2, 3 * p}, Case{0.05, 4 * p - 0.1}, Case{0.2, 4 * p - 0.1}})
        EXPECT_NEAR(layout->targetContentOffsetForProposedContentOffset(here, CGPointMake(c.velocity, 0)).x, c.x, 1e-9)
            << c.velocity;

    // The indicator's buttons: nowhere past the last card, one card back.
    selector->touchIndicatorRightButton();
    advance(1);
    EXPECT_EQ(collection->contentOffset().x, here.x);
    selector->touchIndicatorLeftButton();
    advance(1);
    EXPECT_NEAR(selector->currentItemIndex(), 4.0, 1e-9);
    EXPECT_EQ(selector->selectionIndicatorView()->current(), selector->currentItemIndex());
}

TEST_F(JumpBack, RefusingTopPageKeepsTheStack) {
    pages[4]->mayGoBack = false;
    auto selector = open();
    ASSERT_TRUE(selector);
    choose(selector, 1);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->viewControllers().size(), 5u);
    EXPECT_EQ(gJumpBackCalls, (std::vector<std::string>{"p4 willGoBack"}));
}

TEST_F(JumpBack, ChoosingTheTopCardPopsNothing) {
    int willAppearRuns = 0;
    setZun_jumpBackWillAppear(*pages[4], [&] { ++willAppearRuns; });
    auto selector = open();
    ASSERT_TRUE(selector);
    choose(selector, 4);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->viewControllers().size(), 5u);
    EXPECT_EQ(willAppearRuns, 1);
    EXPECT_TRUE(gJumpBackCalls.empty());
}

TEST_F(JumpBack, WillTakeSnapshotRunsOnTheMainThreadBeforeTheCapture) {
    std::vector<bool> onMain;
    setZun_jumpBackWillTakeSnapshot(*pages[4], [&] { onMain.push_back(NSThread::isMainThread()); });
    setZun_jumpBackWillTakeSnapshot(*pages[0], [&] { onMain.push_back(NSThread::isMainThread()); });
    auto selector = open();
    ASSERT_TRUE(selector);
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST_F(JumpBack, LongPressOpensOnlyAtTheBackButtonEnd) {
    auto bar = navigation->navigationBar();
    struct Case {
        CGFloat x;
        bool opens;
    };
    for (const Case& c : {Case{100.5, false}, Case{100, true}}) {
        const CGPoint point = bar->convertPoint(CGPointMake(c.x, bar->bounds().size.height / 2), nullptr);
        PlatformTouchSimulator touch(window);
        touch.down(point);
        advance(1);
        touch.up();
        runUntilIdle();
        EXPECT_EQ(navigation->presentedViewController() != nullptr, c.opens) << c.x;
    }
    // Using the gesture stores the guidance flag.
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey(kZUNJumpBackGuidanceKey).is_null());
}

TEST_F(JumpBack, AnyStoredGuidanceFlagSuppressesTheHint) {
    NSUserDefaults::standardUserDefaults()->setBool(false, kZUNJumpBackGuidanceKey);
    auto manager = ZUNGuidanceManager::manager();
    showJumpBackNavigationGuidanceIfNeeded(*manager);
    EXPECT_FALSE(manager->isShowing());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(kZUNJumpBackGuidanceKey));
}

TEST(JumpBackNote, EmptyNoteRemovesIt) {
    auto page = std::make_shared<UIViewController>();
    page->setTitle(std::string("Title"));
    setZun_jumpBackNavigationNote(*page, std::string("Note"));
    EXPECT_EQ(ZUNJumpBackPageName(*page, false), "Note");
    setZun_jumpBackNavigationNote(*page, std::string());
    EXPECT_FALSE(zun_jumpBackNavigationNote(*page));
    EXPECT_EQ(ZUNJumpBackPageName(*page, false), "Title");
}

// Selector geometry on a 320 × 568 screen.
class JumpBackGeometry : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    }
};

TEST_F(JumpBackGeometry, LayoutAndIndicatorSizes) {
    ZUNJumpBackCollectionViewFlowLayout layout;
    EXPECT_EQ(layout.itemSize(), CGSizeMake(160, 284));
    EXPECT_EQ(layout.minimumLineSpacing(), 22);
    EXPECT_EQ(layout.pitch(), 182);
    ZUNJumpBackNavigationSelectionIndicatorView indicator;
    EXPECT_EQ(indicator.itemSize, CGSizeMake(8, 14));
    EXPECT_EQ(indicator.margin, 10);
    indicator.setTotal(5);
    EXPECT_EQ(indicator.intrinsicContentSize(), CGSizeMake(80, 14));
    indicator.setCurrent(9);
    EXPECT_EQ(indicator.current(), 5);
    indicator.setCurrent(-1);
    EXPECT_EQ(indicator.current(), 0);
}

}  // namespace

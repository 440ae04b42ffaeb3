/*
 * Checks a placeholder that covers a screen with a loading, empty or failed look. Screen builds a
 * container with some content and a placeholder with a recording delegate; the tests call the look
 * methods and read back status, texts, picture, button and place among the subviews. Looks build
 * on one another: the tap setting and the button's gap can outlast the look that set them, and the
 * failure text follows the shared reachability status, so the order of calls matters. Hiding takes
 * the view out of its container, and the next look puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/Indicators/ShimmeringView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using LoadingPlaceholder = PlatformTest;

// Logs the callback together with the placeholder's status at that moment, so that a test can tell
// which look sent it and by which of the two ways.
struct RecordingLoadingDelegate : ZUNLoadingViewDelegate {
    std::vector<std::string> log;
    void loadingViewDidTap(ZUNLoadingView& view) override { log.push_back("tap " + std::to_string(view.status())); }
    void loadingViewClickButton(ZUNLoadingView& view, UIButton&) override {
        log.push_back("button " + std::to_string(view.status()));
    }
};

struct Screen {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UIView> content = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<RecordingLoadingDelegate> delegate = std::make_shared<RecordingLoadingDelegate>();
    std::shared_ptr<ZUNLoadingView> placeholder;
    Screen() {
        // Gives the container another subview; with the placeholder alone in it, inFront would
        // hold without proving anything.
        root->addSubview(content);
        placeholder = ZUNLoadingView::initWithFrame(root->bounds(), root, delegate);
    }
    // Subviews run from back to front, so the last one is in front. The check for an empty list
    // comes first because back() needs an element.
    bool inFront() const { return !root->subviews().empty() && root->subviews().back() == placeholder; }
    std::optional<std::string> title() const { return placeholder->titleLabel()->text(); }
    std::optional<std::string> subTitle() const { return placeholder->subTitleLabel()->text(); }
};

// Starts the shared manager before the status changes and drains pending work after it, so that a
// look called next already sees the new status.
void setReachability(PlatformReachabilityStatus status) {
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    PlatformReachability::setStatus(status);
    runUntilIdle();
}

// The looks a screen drives, in the order a screen meets them.
TEST_F(LoadingPlaceholder, LooksFollowTheScreensCallsAndReachability) {
    Screen screen;
    EXPECT_TRUE(screen.placeholder->isHidden());
    EXPECT_EQ(screen.placeholder->status(), ZUNLoadingView::Loading);

    struct Case {
        const char* name;
        std::function<void(Screen&)> call;
        // 1 is the failed look, 2 the empty one and 3 loading.
        long status;
        std::optional<std::string> title, subTitle;
        CGSize picture;  // zero: the shimmering picture (loading) or none
        bool shimmering, buttonShown, tapEnabled;
    };
    const CGSize failedPicture{120, 100}, noNetworkPicture{120, 110}, emptyPicture{120, 90};
    // The rows run in order on one placeholder and lean on each other. A failure turns tapping on
    // and loading leaves it alone, so the first loading row expects no taps but the one after a
    // failure does; the empty look turns them off. A status set in one row also holds for the rows
    // after it, and a failure after the empty look has to clear its subtitle.
    const std::vector<Case> cases = {
        {"loading", [](Screen& s) { s.placeholder->show(); }, 3, "", std::nullopt, {}, true, false, false},
        {"empty", [](Screen& s) { s.placeholder->empty(); }, 2, "还没有内容呢，", "要不去其它页瞧瞧？", emptyPicture,
         false, false, false},
        {"failure", [](Screen& s) { s.placeholder->failed(); }, 1, "网络不给力，请稍候", std::nullopt, failedPicture,
         false, true, true},
        {"no network",
         [](Screen& s) {
             setReachability(PlatformReachabilityStatusNotReachable);
             s.placeholder->failed();
         },
         1, "最遥远的距离，就是没有网络", std::nullopt, noNetworkPicture, false, true, true},
        {"loading again after a failure",
         [](Screen& s) { s.placeholder->showAnimated(false, "加载中", nullptr); },
         3,
         "加载中",
         std::nullopt,
         {},
         true,
         false,
         true},
        {"reachability coming back",
         [](Screen& s) {
             setReachability(PlatformReachabilityStatusReachableViaWWAN);
             s.placeholder->failed();
         },
         1, "网络不给力，请稍候", std::nullopt, failedPicture, false, true, true},
        {"failure without picture", [](Screen& s) { s.placeholder->failedWithoutImage(); }, 1, "网络不给力，请稍候",
         std::nullopt, CGSizeZero, false, true, true},
        {"empty with a button",
         [](Screen& s) { s.placeholder->emptyWithTitle("没有认证", "去认证吧", nullptr, false); }, 2, "没有认证",
         "去认证吧", CGSizeZero, false, true, false},
    };
    // The first failure row expects the text for a reachable network, so the status must be known
    // before the rows start.
    setReachability(PlatformReachabilityStatusReachableViaWiFi);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the view out first makes each row prove that its own call brings it back, unhides
        // it and puts it in front.
        screen.placeholder->hide();
        EXPECT_EQ(screen.placeholder->superview(), nullptr);
        c.call(screen);
        EXPECT_EQ(screen.placeholder->status(), c.status);
        EXPECT_FALSE(screen.placeholder->isHidden());
        EXPECT_TRUE(screen.inFront());
        EXPECT_EQ(screen.title(), c.title);
        EXPECT_EQ(screen.subTitle(), c.subTitle);
        EXPECT_EQ(screen.placeholder->shimmeringView()->isHidden(), !c.shimmering);
        // The shimmering view and the image view take turns. A look without a picture still has
        // its image view unhidden and shows nothing by giving it a zero size.
        EXPECT_EQ(screen.placeholder->imageView()->isHidden(), c.shimmering);
        if (!c.shimmering) {
            EXPECT_EQ(screen.placeholder->imageSize(), c.picture);
        }
        EXPECT_EQ(!screen.placeholder->button()->isHidden(), c.buttonShown);
        EXPECT_EQ(screen.placeholder->isTapGestureEnabled(), c.tapEnabled);
    }
}

TEST_F(LoadingPlaceholder, StackIsCentredAndTheFailedButtonGapStays) {
    Screen screen;
    screen.placeholder->failedWithoutImage();
    // Frames are settled by the container's layout pass, so one is needed after each change of
    // look before they are read.
    screen.root->layoutIfNeeded();
    const auto content = screen.placeholder->contentView();
    // No picture: the title sits verticalSpace below the top of the stack.
    EXPECT_DOUBLE_EQ(screen.placeholder->titleLabel()->frame().origin.y, 5);
    EXPECT_DOUBLE_EQ(content->center().y, 667 / 2.0);
    EXPECT_EQ(screen.placeholder->button()->layoutDirection(), 3);
    const double buttonTop = screen.placeholder->button()->frame().origin.y;
    EXPECT_DOUBLE_EQ(buttonTop, CGRectGetMaxY(screen.placeholder->subTitleLabel()->frame()) + 1);
    EXPECT_DOUBLE_EQ(screen.placeholder->button()->frame().size.height, 30);

    // The gap of the failed look stays for a later empty look with a button.
    screen.placeholder->emptyWithTitle("a", "b", nullptr, false);
    screen.root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(screen.placeholder->buttonTopSpace(), 1);
    EXPECT_DOUBLE_EQ(screen.placeholder->button()->frame().origin.y,
                     CGRectGetMaxY(screen.placeholder->subTitleLabel()->frame()) + 1);
    // The short texts of this look do not shrink the button below 100 points.
    EXPECT_GE(screen.placeholder->button()->frame().size.width, 100);

    screen.placeholder->empty();
    screen.root->layoutIfNeeded();
    // A look without a button brings its height from 30 down to 0, so that it takes up no room in
    // the centred stack.
    EXPECT_DOUBLE_EQ(screen.placeholder->button()->frame().size.height, 0);
}

TEST_F(LoadingPlaceholder, TapsAndPressesReachTheDelegateByLook) {
    Screen screen;
    // Sends the button's event directly, so a press works whether or not the button is laid out or
    // visible.
    auto press = [&] { screen.placeholder->button()->sendActionsForControlEvents(UIControlEventTouchUpInside); };
    screen.placeholder->failed();
    press();
    screen.placeholder->emptyWithTitle("a", "b", nullptr, false);
    press();
    EXPECT_FALSE(screen.placeholder->isTapGestureEnabled());
    // Taps on the empty look are off until asked for, as the check before this shows. The setting
    // is made before empty() decides whether taps count.
    screen.placeholder->setEmptyTapEnabled(true);
    screen.placeholder->empty();
    EXPECT_TRUE(screen.placeholder->isTapGestureEnabled());
    // The button of the failed look reports as a tap on the view, while that of the empty look has
    // a callback of its own; the numbers are the statuses 1 and 2.
    EXPECT_EQ(screen.delegate->log, (std::vector<std::string>{"tap 1", "button 2"}));

    // Without a delegate nothing happens.
    screen.placeholder->setDelegate({});
    press();
    EXPECT_EQ(screen.delegate->log.size(), 2u);
}

TEST_F(LoadingPlaceholder, HidingTakesItOutOfTheContainerAndShowingPutsItBackInFront) {
    Screen screen;
    screen.placeholder->show();
    // A newer sibling now covers the placeholder, so showing it later has to move it to the front
    // and not merely unhide it.
    screen.root->addSubview(std::make_shared<UIView>());
    EXPECT_FALSE(screen.inFront());
    bool done = false;
    screen.placeholder->hideAnimated(false, [&](bool finished) { done = finished; });
    // Without animation the completion runs before the call returns, so the flag can be read with
    // no time passing.
    EXPECT_TRUE(done);
    EXPECT_TRUE(screen.placeholder->isHidden());
    // Hiding a view that is already hidden is allowed, and it must be out of the container
    // afterwards.
    screen.placeholder->hide();
    EXPECT_EQ(screen.placeholder->superview(), nullptr);
    bool shown = false;
    screen.placeholder->showAnimated(false, [&](bool finished) { shown = finished; });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(screen.inFront());

    screen.placeholder->failed();
    screen.placeholder->animatedHide();
    // The status goes back to loading at once, while the removal waits for the fade. Alpha then
    // has to be 1 again, or the next look would come up transparent.
    EXPECT_EQ(screen.placeholder->status(), ZUNLoadingView::Loading);
    advance(0.5);
    EXPECT_EQ(screen.placeholder->superview(), nullptr);
    EXPECT_TRUE(screen.placeholder->isHidden());
    EXPECT_DOUBLE_EQ(screen.placeholder->alpha(), 1);
    EXPECT_FALSE(screen.placeholder->imageView()->isHidden());

    // A container that is gone leaves the placeholder without a superview.
    auto orphan = ZUNLoadingView::initWithFrame(CGRectMake(0, 0, 10, 10), std::make_shared<UIView>());
    // The container was a temporary that went away with the statement before this, as the
    // placeholder does not keep it alive. Showing must then cope with having nowhere to go.
    orphan->show();
    EXPECT_EQ(orphan->superview(), nullptr);
}

// A placeholder its screen pins to the container's edges comes back pinned
// after a hide: the removal deactivates those constraints, the return brings
// them back, so it covers the container again instead of shrinking to its
// content at the container's origin.
TEST_F(LoadingPlaceholder, APinnedPlaceholderComesBackPinned) {
    auto window = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto container = std::make_shared<UIView>(CGRectMake(0, 231, 375, 436));
    window->addSubview(container);
    auto placeholder = ZUNLoadingView::initWithFrame(container->bounds(), container);
    ConstraintBuilder::make(placeholder, [&](ConstraintMaker& make) { make.edges().equalTo(container); });
    // Round 1 hides with a fade and the others at once, so round 1 tests the return after a plain
    // hide and round 2 the return after an animated one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        placeholder->failed();
        window->layoutIfNeeded();
        EXPECT_EQ(placeholder->superview(), container);
        // The frame is in the container's coordinates, so it must equal the bounds (0, 0, 375,
        // 436) and not the container's frame, which starts at y = 231.
        EXPECT_EQ(placeholder->frame(), container->bounds());
        if (round == 1) {
            placeholder->animatedHide();
            advance(0.5);
        } else {
            placeholder->hide();
        }
        EXPECT_EQ(placeholder->superview(), nullptr);
    }
}

}  // namespace

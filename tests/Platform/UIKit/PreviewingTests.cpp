#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// A preview with one action.
class PreviewedPage : public LoggingController {
public:
    using LoggingController::LoggingController;
    std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() const override {
        return {UIPreviewAction::actionWithTitle(
            "赞", UIPreviewActionStyleDefault, [log = log](const auto& action, const auto& previewed) {
                log->push_back("action " + action->title() + " on " + (previewed ? "the preview" : "nothing"));
            })};
    }
    std::shared_ptr<Log> log;
};

// Offers the page for presses in the top half of the source view and pushes
// it on commit.
class PeekingList : public UIViewControllerPreviewingDelegate {
public:
    PeekingList(std::shared_ptr<Log> log, std::shared_ptr<UIViewController> page,
                std::shared_ptr<UINavigationController> navigation)
        : log_(std::move(log)), page_(std::move(page)), navigation_(std::move(navigation)) {}
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override {
        log_->push_back("previewFor (" + std::to_string(static_cast<int>(location.x)) + ", " +
                        std::to_string(static_cast<int>(location.y)) + ")");
        if (location.y >= 100) return nullptr;
        context->setSourceRect(CGRectMake(0, 0, 375, 100));
        return page_;
    }
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>&,
                                               const std::shared_ptr<UIViewController>& controller) override {
        log_->push_back("commit");
        navigation_->pushViewController(controller, false);
    }

private:
    std::shared_ptr<Log> log_;
    std::shared_ptr<UIViewController> page_;
    std::shared_ptr<UINavigationController> navigation_;
};

class Previewing : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setSupportsForceTouch(true);
        page->log = log;
        list->view()->addSubview(source);
        source->addSubview(button);
        button->addTarget(
            nullptr, [this](const auto&) { log->push_back("button touchCancel"); }, UIControlEventTouchCancel);
        button->addTarget(
            nullptr, [this](const auto&) { log->push_back("button touchUpInside"); }, UIControlEventTouchUpInside);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        context = list->registerForPreviewingWithDelegate(peeker, source);
        runUntilIdle();
        log->clear();
    }
    Log interesting() const {
        Log kept;
        for (const auto& line : *log)
            if (line.find("Layout") == std::string::npos && line.find("load") == std::string::npos &&
                line.find("Load") == std::string::npos)
                kept.push_back(line);
        return kept;
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIViewController> list = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation = UINavigationController::initWithRootViewController(list);
    std::shared_ptr<PreviewedPage> page = std::make_shared<PreviewedPage>("P", log);
    std::shared_ptr<PeekingList> peeker = std::make_shared<PeekingList>(log, page, navigation);
    std::shared_ptr<UIView> source = std::make_shared<UIView>(CGRectMake(0, 100, 375, 200));
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>(CGRectMake(0, 0, 100, 50));
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewControllerPreviewing> context;
};

TEST_F(Previewing, AFirmPressPreviewsAtTheTouchPointAndADeeperPressCommits) {
    EXPECT_EQ(list->traitCollection()->forceTouchCapability(), UIForceTouchCapabilityAvailable);
    EXPECT_EQ(context->sourceView(), source);
    EXPECT_EQ(context->sourceRect(), CGRectMake(0, 0, 375, 200));

    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(40, 120));  // on the button, 20 points into the source view
    EXPECT_EQ(finger.touches().front()->force(), 1);
    finger.press(2);  // a firm touch, not yet a peek
    EXPECT_TRUE(log->empty());

    finger.press(PlatformPreviewPresentation::kPeekForce);
    EXPECT_TRUE(PlatformPreviewPresentation::isShowing());
    EXPECT_EQ(PlatformPreviewPresentation::previewedViewController(), page);
    EXPECT_EQ(context->sourceRect(), CGRectMake(0, 0, 375, 100));
    EXPECT_EQ(page->view()->window(), PlatformPreviewPresentation::window());
    EXPECT_EQ(PlatformPreviewPresentation::window()->frame(), CGRectMake(10, 10, 355, 647));
    EXPECT_EQ(interesting(), (Log{"previewFor (40, 20)", "P.viewWillAppear", "P.viewDidAppear", "button touchCancel"}));
    log->clear();

    finger.press(PlatformPreviewPresentation::kPopForce);
    finger.up();
    EXPECT_FALSE(PlatformPreviewPresentation::isShowing());
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->view()->window(), window);
    EXPECT_EQ(interesting(), (Log{"P.viewWillDisappear", "P.viewDidDisappear", "commit", "P.willMoveToParent container",
                                  "P.viewWillAppear", "P.viewDidAppear", "P.didMoveToParent container"}));
}

TEST_F(Previewing, NoPreviewWhereTheDelegateHasNoneAndTheFingerLiftingTakesAPreviewAway) {
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(200, 250));  // 150 points into the source view: nothing there
    finger.press(PlatformPreviewPresentation::kPopForce);
    finger.up();
    EXPECT_FALSE(PlatformPreviewPresentation::isShowing());
    EXPECT_EQ(interesting(), (Log{"previewFor (200, 150)"}));
    log->clear();

    finger.down(CGPointMake(200, 150));
    finger.press(PlatformPreviewPresentation::kPeekForce);
    finger.up();
    EXPECT_FALSE(PlatformPreviewPresentation::isShowing());
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(interesting(), (Log{"previewFor (200, 50)", "P.viewWillAppear", "P.viewDidAppear", "P.viewWillDisappear",
                                  "P.viewDidDisappear"}));
    log->clear();

    // An action under the preview: the preview goes, then its handler runs.
    finger.down(CGPointMake(200, 150));
    finger.press(PlatformPreviewPresentation::kPeekForce);
    ASSERT_EQ(PlatformPreviewPresentation::actions().size(), 1u);
    EXPECT_TRUE(PlatformPreviewPresentation::selectAction(0));
    finger.up();
    EXPECT_EQ(interesting().back(), "action 赞 on the preview");
    EXPECT_FALSE(PlatformPreviewPresentation::selectAction(0));
    log->clear();

    // Unregistered: nobody is asked.
    list->unregisterForPreviewingWithContext(context);
    finger.down(CGPointMake(200, 150));
    finger.press(PlatformPreviewPresentation::kPopForce);
    finger.up();
    EXPECT_TRUE(log->empty());
}

TEST_F(Previewing, NothingHappensWhenTheScreenCannotSenseForce) {
    PlatformDevice::setSupportsForceTouch(false);
    EXPECT_EQ(list->traitCollection()->forceTouchCapability(), UIForceTouchCapabilityUnavailable);
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(40, 120));
    finger.press(PlatformPreviewPresentation::kPopForce);
    EXPECT_EQ(finger.touches().front()->force(), 0);
    EXPECT_EQ(finger.touches().front()->maximumPossibleForce(), 0);
    finger.up();
    EXPECT_FALSE(PlatformPreviewPresentation::isShowing());
    // The press was an ordinary tap of the button.
    EXPECT_EQ(*log, (Log{"button touchUpInside"}));

    // The default phone (an iPhone 6) has no force touch; a 6s on 9.0 has.
    PlatformDevice::setSupportsForceTouch(std::nullopt);
    EXPECT_FALSE(PlatformDevice::supportsForceTouch());
    PlatformDevice::setMachineIdentifier("iPhone8,1");
    EXPECT_TRUE(PlatformDevice::supportsForceTouch());
    PlatformDevice::setSystemVersion("8.4");
    EXPECT_FALSE(PlatformDevice::supportsForceTouch());
}

}  // namespace

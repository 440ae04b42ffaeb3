// The send-photo screen: the description limits as typed and as sent, the
// send queued on the upload manager and handed to the opener, and leaving.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"
#include "Sections/DisplayWall/SendPhoto/ZUNSendPhotoViewController.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TextTyping.h"

namespace {

struct SentPhoto {
    std::string desc;
    std::size_t imageCount = 0;
    std::string identifier;
    std::string wallId;
    std::string wallName;
    std::int64_t wallEndTime = 0;
};

class SendPhotoScreen : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
        activity = ZUNActivityModel::modelFromJSON({{"_id", "w1"}, {"name", "晒晒你的战队"}, {"end_time", 1900000000}});
        ZUNSendPhotoViewController::registerScene();
    }
    // The display-wall limits of the installed validators.
    static void limits(const Json& wall) {
        const auto file = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << Json{{"wall", wall}}.dump();
    }
    // The scene as the activity page opens it, presented in a navigation controller.
    std::shared_ptr<ZUNSendPhotoViewController> open(bool withAction = true) {
        auto factory = PlatformStoryboardRegistry::sceneFactory("DisplayWall", "SendPhotoVC");
        EXPECT_TRUE(factory);
        auto screen = std::dynamic_pointer_cast<ZUNSendPhotoViewController>(factory());
        screen->imageArray = {UIImage::imageWithRGBAData(2, 2, std::vector<std::uint8_t>(16, 200))};
        screen->activity = activity;
        screen->fromType = 1;
        if (withAction) {
            screen->sendAction = [this](const std::string& desc, const std::vector<std::shared_ptr<UIImage>>& images,
                                        const std::string& identifier, const std::string& wallId,
                                        const std::string& wallName, std::int64_t wallEndTime) {
                sent.push_back({desc, images.size(), identifier, wallId, wallName, wallEndTime});
            };
        }
        root->presentViewController(UINavigationController::initWithRootViewController(screen), false, nullptr);
        runUntilIdle();
        return screen;
    }
    bool presented() const { return root->presentedViewController() != nullptr; }
    static void type(const std::shared_ptr<ZUNSendPhotoViewController>& screen, const std::string& text) {
        retypeText(*screen->textView(), text);
    }
    static std::vector<std::string> queuedIdentifiers() {
        std::vector<std::string> identifiers;
        for (const auto& operation : ZUNUploadManager::manager()->operations())
            identifiers.push_back(operation->identifier());
        return identifiers;
    }
    void settle() { settleScreens(); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNActivityModel> activity;
    std::vector<SentPhoto> sent;
};

TEST_F(SendPhotoScreen, OpensWithTheKeyboardUpTheBarButtonsAndTheLengthThreshold) {
    limits({{"length", {{"min", 1}, {"max", 30}}}});
    auto screen = open();
    EXPECT_EQ(screen->title(), std::optional<std::string>("发送照片"));
    EXPECT_TRUE(screen->textView()->isFirstResponder());
    EXPECT_EQ(screen->textView()->lengthThreshold(), 30);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->title(), std::optional<std::string>("取消"));
    const auto right = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->width(), -10);
    EXPECT_EQ(right[1]->customView(), screen->rightButton());
    EXPECT_EQ(screen->rightButton()->titleForState(UIControlStateNormal), std::optional<std::string>("发送"));
    EXPECT_TRUE(screen->rightButton()->isEnabled()) << "enabled before the first change";
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 1);
}

TEST_F(SendPhotoScreen, AMaximumOfZeroSetsNoThreshold) {
    limits({{"length", {{"min", 0}, {"max", 0}}}});
    auto screen = open();
    EXPECT_EQ(screen->textView()->lengthThreshold(),
              ZUNWarningLengthFlowTextView::initWithFrame(CGRectZero)->lengthThreshold());
}

TEST_F(SendPhotoScreen, TheButtonFollowsTheUntrimmedTextAndTheSendChecksTheTrimmedOne) {
    limits({{"length", {{"min", 3}, {"max", 10}}}});
    auto screen = open();
    struct Case {
        std::string text;
        bool enabled;
    };
    for (const auto& c :
         std::vector<Case>{{"ab", false}, {"abc", true}, {"   ", false}, {"ab ", true}, {"abcdefghijk", false}}) {
        SCOPED_TRACE(c.text);
        type(screen, c.text);
        EXPECT_EQ(screen->rightButton()->isEnabled(), c.enabled);
    }
    // "ab " passes as typed and is refused once trimmed.
    type(screen, "ab ");
    screen->sendPhoto();
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() != ZUNProgressHUDKind::None; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("最少为3个字符"));
    settle();
    EXPECT_TRUE(presented());
    EXPECT_TRUE(queuedIdentifiers().empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(SendPhotoScreen, WhiteSpaceOnlyIsRefusedWithTheMinimum) {
    limits({{"length", {{"min", 1}, {"max", 10}}}});
    auto screen = open();
    type(screen, " \n ");
    screen->sendPhoto();
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() != ZUNProgressHUDKind::None; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("最少为1个字符"));
    EXPECT_TRUE(queuedIdentifiers().empty());
}

TEST_F(SendPhotoScreen, ASendQueuesTheOperationHandsThePhotoOverAndCloses) {
    limits({{"length", {{"min", 1}, {"max", 10}}}});
    PlatformClock::setWallTime(1700000000.25);
    auto screen = open();
    type(screen, "  我的战队\n");
    screen->sendPhoto();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].desc, "我的战队");
    EXPECT_EQ(sent[0].imageCount, 1u);
    EXPECT_EQ(sent[0].identifier, ZUNSendPhotoViewController::sendingIdentifierForTime(1700000000.25));
    EXPECT_EQ(sent[0].wallId, "w1");
    EXPECT_EQ(sent[0].wallName, "晒晒你的战队");
    EXPECT_EQ(sent[0].wallEndTime, 1900000000);
    const auto known = ZUNUploadManager::manager()->operations();
    ASSERT_EQ(known.size(), 1u);
    auto operation = std::dynamic_pointer_cast<ZUNSendPhotoOperation>(known[0]);
    ASSERT_TRUE(operation);
    EXPECT_EQ(operation->identifier(), sent[0].identifier);
    EXPECT_EQ(operation->wallId, "w1");
    EXPECT_EQ(operation->desc, "我的战队");
    EXPECT_EQ(operation->imageArray.size(), 1u);
    EXPECT_FALSE(screen->textView()->isFirstResponder());
    settle();
    EXPECT_FALSE(presented());
}

TEST_F(SendPhotoScreen, WithoutASendActionTheSendStillGoesAndTheScreenCloses) {
    auto screen = open(false);
    type(screen, "好");
    screen->sendPhoto();
    EXPECT_EQ(queuedIdentifiers().size(), 1u);
    settle();
    EXPECT_FALSE(presented());
}

TEST_F(SendPhotoScreen, CancelAsksFirstAndOnlyConfirmLeaves) {
    auto screen = open();
    screen->cancel();
    auto alerts = PlatformAlertRecorder::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, std::optional<std::string>("确定退出此次编辑？"));
    EXPECT_EQ(alerts[0].buttonTitles, (std::vector<std::string>{"取消", "确定"}));
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    settle();
    EXPECT_TRUE(presented());

    screen->cancel();
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    settle();
    EXPECT_FALSE(presented());
    EXPECT_TRUE(queuedIdentifiers().empty());
}

}  // namespace

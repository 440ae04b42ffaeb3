#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

#include "../Base/Login/ZUNLoginTestSupport.h"
#include "AccountTestSupport.h"
#include "General/Account/ZUNAboutViewController.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNAccountScreens.h"
#include "General/Account/ZUNFeedbackViewController.h"
#include "General/Account/ZUNMySpaceAccountSettingsTableViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class RecordingShareServices : public ZUNAccountScreenServices {
public:
    bool shareText(const std::string& text, const std::shared_ptr<UIViewController>&, ShareCompletion done) override {
        texts.push_back(text);
        completion = std::move(done);
        return true;
    }
    std::vector<std::string> texts;
    ShareCompletion completion;
};

// The about page's web pages, answered in the process (and counted).
class AboutPageProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->host() == "www.lanting.com";
    }
    static int asked() { return askedCount().load(); }
    void startLoading() override {
        ++askedCount();
        const std::string body = "<title>page</title>";
        auto self = this->self<NSURLProtocol>();
        client()->didReceiveResponse(
            self, std::make_shared<NSURLResponse>(request().URL(), "text/html", body.size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        client()->didLoadData(self, NSData(body.begin(), body.end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}

private:
    static std::atomic<int>& askedCount() {
        static std::atomic<int> count{0};
        return count;
    }
};

class ZUNAccountSettingsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The screens the launch registers that these pages open.
        ZUNAccountScreens::registerScreens();
        ZUNWebPageScreens::registerScreens();
        NSURLProtocol::registerClass<AboutPageProtocol>();
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<AboutPageProtocol>();
        loginTestDrainBackgroundWork();
        PlatformTest::TearDown();
    }
    void open() {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        list = std::dynamic_pointer_cast<ZUNMySpaceAccountSettingsTableViewController>(
            ZUNScreenRegistry::make("ZUNMySpaceAccountSettingsTableViewController", Json{{"style", "grouped"}}));
        ASSERT_TRUE(list);
        navigation = ZUNUINavigationController::initWithRootViewController(list);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        window->layoutIfNeeded();
    }
    std::vector<std::vector<std::string>> shownRows() {
        std::vector<std::vector<std::string>> rows;
        const auto table = list->tableView();
        for (long section = 0; section < table->numberOfSections(); ++section) {
            rows.emplace_back();
            for (long row = 0; row < table->numberOfRowsInSection(section); ++row)
                rows.back().push_back(accountTestRowText(table, section, row));
        }
        return rows;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNMySpaceAccountSettingsTableViewController> list;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(ZUNAccountSettingsTest, RowsFollowTheLoginState) {
    open();
    EXPECT_EQ(list->title(), "设置");
    const std::vector<std::string> common{"反馈意见", "为我们评分", "分享澜庭游戏", "关于我们"};
    EXPECT_EQ(shownRows(), std::vector<std::vector<std::string>>{common});
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@x.cn"));
    runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_EQ(shownRows(), (std::vector<std::vector<std::string>>{{"隐私"}, common}));

    // No privacy screen is registered in this test: a visible "not available" page.
    ASSERT_TRUE(accountTestTapRow(list->tableView(), 0, 0));
    advance(1);
    runUntilIdle();
    auto unavailable = std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(navigation->topViewController());
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->screenClassName(), "ZUNPrivacyViewController");
}

TEST_F(ZUNAccountSettingsTest, RowsOpenTheirScreensAndSharingDeselectsItsRow) {
    auto share = std::make_shared<RecordingShareServices>();
    ZUNAccountScreenServices::setShared(share);
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@x.cn"));
    open();
    ASSERT_TRUE(accountTestTapRow(list->tableView(), 1, 2));
    ASSERT_EQ(share->texts.size(), 1u);
    EXPECT_EQ(share->texts[0], ZUNMySpaceAccountSettingsTableViewController::kShareText);
    EXPECT_TRUE(list->tableView()->indexPathForSelectedRow().has_value());
    share->completion();
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value());

    ASSERT_TRUE(accountTestTapRow(list->tableView(), 1, 0));
    advance(1);  // the push's animation
    runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNFeedbackViewController>(navigation->topViewController()));
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value());

    ASSERT_TRUE(accountTestTapRow(list->tableView(), 1, 3));
    advance(1);
    runUntilIdle();
    auto about = std::dynamic_pointer_cast<ZUNAboutViewController>(navigation->topViewController());
    ASSERT_TRUE(about);
    window->layoutIfNeeded();
    EXPECT_EQ(about->title(), "关于我们");
    ASSERT_TRUE(about->imageView()->image()) << "the app's icon is in the bundle";
    EXPECT_EQ(about->imageView()->image()->size(), CGSizeMake(60, 60));
    const std::string shortForm = ZUNAboutViewController::versionText(false);
    EXPECT_EQ(about->versionLabel()->text(), shortForm);
    ASSERT_TRUE(PlatformTouchSimulator::tap(about->imageView()));
    const std::string longForm = about->versionLabel()->text().value_or("");
    EXPECT_EQ(longForm.rfind(shortForm + ",s", 0), 0u) << longForm;
    EXPECT_NE(longForm.find(",b"), std::string::npos);
    EXPECT_EQ(longForm.find(' '), std::string::npos);
    advance(1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(about->imageView()));
    EXPECT_EQ(about->versionLabel()->text(), shortForm);

    // Each row opens the web page on its address, under its title.
    ASSERT_TRUE(accountTestTapRow(about->tableView(), 0, 1));
    advance(1);
    runUntilIdle();
    auto page = std::dynamic_pointer_cast<ZUNWebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "法律说明");
    EXPECT_EQ(page->url(), "http://www.lanting.com/apprule/client/userAgreement.html");
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    ASSERT_TRUE(runUntil([] { return AboutPageProtocol::asked() > 0; }, 30)) << "the page loads its address";
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(about->tableView()->indexPathForSelectedRow().has_value());
}

TEST_F(ZUNAccountSettingsTest, SharingWithoutTheShareServicesSaysSo) {
    open();
    ASSERT_TRUE(accountTestTapRow(list->tableView(), 0, 2));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNAccountScreenServices::kNotAvailableMessage));
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value());
}

}  // namespace

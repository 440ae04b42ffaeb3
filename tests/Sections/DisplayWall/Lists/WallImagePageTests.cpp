// The single wall photo page against the strict fake server: the browser's
// parameters from the photo, the delete button for the sender only, a photo
// that is gone, and deleting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FakeDisplayWallRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/Activity/ZUNWallImageViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using ImagePage = ZUNWallImageViewController;
using Routes = FakeDisplayWallRoutes;

class WallImagePageTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        routes = std::make_unique<Routes>(server);
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d-u1", "t-u1"));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u1";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    void TearDown() override {
        window.reset();
        runUntilIdle();
        ApplicationServerTest::TearDown();
    }
    // The page pushed over a root screen, its answer in.
    std::shared_ptr<ImagePage> open(const Json& params) {
        auto page = ImagePage::initWithEntryParams(params);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<ZUNUIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(page, false);
        runUntilIdle();
        EXPECT_TRUE(settle([&] {
            const long status = page->loadingView() ? page->loadingView()->status() : 0;
            return page->photoBrowserViewController() || status == ZUNLoadingView::Failed ||
                   status == ZUNLoadingView::Empty;
        }));
        return page;
    }
    std::unique_ptr<Routes> routes;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(WallImagePageTest, TheBrowserGetsThePhotoAndItsState) {
    Json odd = Routes::photo("p2", "w1", "u2", 0);
    odd["like_count"] = "12";  // a string counts as absent
    odd.erase("comment_count");
    odd.erase("have_liked");
    routes->setWall("w1", 4102444800, Json::array({Routes::photo("p1", "w1", "u1", 3), odd}), Json::array());
    const Json photo = Routes::photo("p1", "w1", "u1", 3);
    const Json params = ImagePage::browserParameters(photo);
    EXPECT_EQ(params["album_id"], "p1");
    EXPECT_EQ(params["images"], Json::array({photo}));
    EXPECT_EQ(params["state"]["like_count"], 3);
    EXPECT_EQ(params["state"]["target_type"], "wall-image");
    EXPECT_EQ(params["state"]["share_data"], photo["share_data"]);
    const Json oddParams = ImagePage::browserParameters(odd);
    EXPECT_EQ(oddParams["state"]["like_count"], 0);
    EXPECT_EQ(oddParams["state"]["liked"], false);
    EXPECT_EQ(oddParams["state"]["comment_count"], 0);

    struct Case {
        const char* photo;
        bool deletable;
    };
    for (const Case& c : {Case{"p1", true}, Case{"p2", false}}) {
        SCOPED_TRACE(c.photo);
        auto page = open(Json{{"wall_id", "w1"}, {"wall_image_id", c.photo}});
        ASSERT_TRUE(page->photoBrowserViewController());
        EXPECT_EQ(page->photoBrowserViewController()->parentViewController(), page);
        EXPECT_EQ(properNavigationItem(*page)->rightBarButtonItem() != nullptr, c.deletable);
    }
    EXPECT_EQ(routes->refused, 0);
}

TEST_F(WallImagePageTest, AGoneOrUnnamedPhotoSaysSo) {
    routes->setWall("w1", 4102444800, Json::array({Routes::photo("p1", "w1", "u1", 0)}), Json::array());
    auto gone = open(Json{{"wall_id", "w1"}, {"wall_image_id", "p9"}});
    EXPECT_EQ(gone->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(gone->loadingView()->titleLabel()->text(), "很抱歉，图片已被删除");
    const auto asked = server.requestCount();
    auto unnamed = open(Json{{"wall_id", "w1"}});
    EXPECT_EQ(unnamed->loadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_EQ(server.requestCount(), asked) << "nothing to ask without both ids";
}

TEST_F(WallImagePageTest, DeletingLeavesThePageAndTellsWhoKeepsTheRecord) {
    routes->setWall("w1", 4102444800, Json::array({Routes::photo("p1", "w1", "u1", 0)}), Json::array());
    Json heard;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        ImagePage::kHandleRecordSuccessNotification, nullptr, nullptr,
        [&heard](const NSNotification& note) { heard = note.userInfo(); });
    auto page = open(Json{{"wall_id", "w1"}, {"wall_image_id", "p1"}});
    server.setFailure("DELETE", Routes::imagePath("w1", "p1"), FakeApplicationServer::Failure::ServerErrorHTML);
    page->detailBarButtonClickAction();
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    ASSERT_TRUE(settle([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("网络异常"); }));
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(heard.is_null());

    server.setFailure("DELETE", Routes::imagePath("w1", "p1"), FakeApplicationServer::Failure::None);
    page->detailBarButtonClickAction();
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    ASSERT_TRUE(settle([&] { return !heard.is_null(); }));
    EXPECT_EQ(heard, (Json{{"ZUNHandleRecordActionKey", "ZUNHandleRecordActionDelete"},
                           {"ZUNHandleRecordActionIdentify", "p1"}}));
    advance(1.0);
    EXPECT_NE(navigation->topViewController(), page);
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

}  // namespace

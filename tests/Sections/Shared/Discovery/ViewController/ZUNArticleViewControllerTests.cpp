#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Router/ZUNEntryHandler.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class ArticlePage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNArticleViewController::registerScreen();
        ASSERT_TRUE(setNetworkReachable(true, 10));
    }
};

TEST_F(ArticlePage, AnArticleEntryShowsTheBookmarkButtonAtOnceAndATapBeforeThePageReportsSendsNothing) {
    const Json entry = {{"type", "article"},
                        {"webview_uri", "html://html/ps/html/article_detail.html"},
                        {"params", {{"article_id", "a1"}}},
                        {"title", "新版本前瞻"}};
    auto page = std::dynamic_pointer_cast<ZUNArticleViewController>(
        ZUNEntryHandler::handler()->getViewControllerWithEntry(entry));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "新版本前瞻");
    EXPECT_EQ(page->url(), "html://html/ps/html/article_detail.html");
    EXPECT_EQ(page->dataForSetup(), entry["params"]);
    EXPECT_EQ(page->entry(), entry);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());

    auto item = page->checkBarButtonItemWithViewTag(ZUNWebViewController::kBookmarkButtonTag);
    ASSERT_TRUE(item);
    auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), UIImage::imageNamed("btn_fav_normal"));
    EXPECT_FALSE(page->isBookmarked());
    EXPECT_FALSE(page->bookmarkId());

    auto navigation = UINavigationController::initWithRootViewController(page);
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    advance(1);
    const std::size_t before = server.requestCount();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() == ZUNProgressHUDKind::Error; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("网络不给力，请稍候"));
    runUntilIdle();
    for (std::size_t i = before; i < server.requests().size(); ++i)
        EXPECT_EQ(server.requests()[i].path.find("bookmark"), std::string::npos) << server.requests()[i].path;
}

}  // namespace

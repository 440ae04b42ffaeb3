#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "ShareTestSupport.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

const std::string kPageHelp = "h1";

class ExpertAreaPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", "/expert-help/" + kPageHelp + "/questions/", [this](const FakeApplicationRequest&) {
            ++questionPages;
            return Json{{"status", "ok"},
                        {"questions", Json::array({{{"_id", "q1"}, {"expert_help_id", kPageHelp}, {"content", "问"}}})},
                        {"count", 1}};
        });
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ZUNExpertHelpRootViewController> open() {
        auto page = ZUNExpertHelpRootViewController::initWithHelpId(kPageHelp);
        window->setRootViewController(UINavigationController::initWithRootViewController(page));
        return page;
    }

    int questionPages = 0;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ExpertAreaPage, AFailedLoadOffersARetryAndASuccessHandsTheAreaToTheList) {
    server.setFailure("GET", "/expert-help/" + kPageHelp, FakeApplicationServer::Failure::ServerErrorHTML);
    server.answer("GET", "/expert-help/" + kPageHelp,
                  Json{{"status", "ok"},
                       {"_id", kPageHelp},
                       {"title", "上分专区"},
                       {"game_id", "g1"},
                       {"expert_introduction_article_id", "a1"},
                       {"expert", {{"_id", "u-expert"}}}});
    auto page = open();
    ASSERT_TRUE(settle([&] { return page->loadingView()->status() != 0 && !page->loadingView()->isHidden(); }));
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->titleLabel()->text().has_value(); }, 10));
    EXPECT_FALSE(page->questioningAskingButton());
    EXPECT_EQ(questionPages, 0);

    server.setFailure("GET", "/expert-help/" + kPageHelp, FakeApplicationServer::Failure::None);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->model() && questionPages == 1; }, 10));
    ASSERT_TRUE(runUntil([&] { return page->tableViewController()->dataSource().size() == 1; }, 10));
    const auto& list = page->tableViewController();
    EXPECT_EQ(list->expertId(), "u-expert");
    EXPECT_EQ(list->gameId, "g1");
    EXPECT_EQ(list->articleId, "a1");
    EXPECT_TRUE(list->isLoadHomePageSuccess());
    EXPECT_EQ(page->title().value_or(""), "上分专区");
    ASSERT_TRUE(page->questioningAskingButton());
    EXPECT_EQ(page->questioningAskingButton()->superview(), page->view());
    EXPECT_TRUE(page->loadingView()->isHidden() || page->loadingView()->status() == 3);
}

// An area with share data gets a share button that opens the share sheet with
// the area's targets; without usable data there is no button.
TEST_F(ExpertAreaPage, AnAreaWithShareDataOffersSharing) {
    struct Case {
        const char* name;
        Json shareData;
        bool offered;
    };
    const Case cases[] = {
        {"absent", Json(), false},
        {"not an object", Json("https://h5.lantingmail.com/h1"), false},
        {"a payload", Json{{"title", "上分专区"}, {"allowed_platforms", {"wechat_friends"}}}, true},
    };
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json area = {{"status", "ok"}, {"_id", kPageHelp}, {"title", "上分专区"}, {"expert", {{"_id", "u-expert"}}}};
        if (!c.shareData.is_null()) area["share_data"] = c.shareData;
        server.answer("GET", "/expert-help/" + kPageHelp, area);
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return page->model() && questionPages > 0; }, 10));
        const auto item = page->navigationItem()->rightBarButtonItem();
        EXPECT_EQ(static_cast<bool>(item), c.offered);
        EXPECT_EQ(item, page->shareBarButtonItem());
        if (!item) continue;
        auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ShareTestSheet::finishSlide();
        const auto sheet = ShareTestSheet::sheet();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->window());
        EXPECT_EQ(sheet->itemTitles(), std::vector<std::string>{"微信好友"});
    }
}

TEST_F(ExpertAreaPage, EachPageCountsAViewEvenWhenTheAreaNeverLoads) {
    server.setFailure("GET", "/expert-help/" + kPageHelp, FakeApplicationServer::Failure::ServerErrorHTML);
    std::vector<Json> counted;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNObjectViewCountIncreasedNotificationName, nullptr, nullptr,
        [&counted](const NSNotification& note) { counted.push_back(note.userInfo()); });
    auto first = ZUNExpertHelpRootViewController::initWithHelpId(kPageHelp);
    auto second = ZUNExpertHelpRootViewController::initWithHelpId(kPageHelp);
    ASSERT_TRUE(runUntil([&] { return counted.size() == 2; }, 10));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(counted.back().value(ZUNObjectViewCountIncreasedNotificationTypeKey, ""), "expert-help");
    EXPECT_EQ(counted.back().value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, ""), kPageHelp);
    EXPECT_EQ(counted.back().value(ZUNObjectViewCountIncreasedNotificationViewCountKey, 0), 2);
}

}  // namespace

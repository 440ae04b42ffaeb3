#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"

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

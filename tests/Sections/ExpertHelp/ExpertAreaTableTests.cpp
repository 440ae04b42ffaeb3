#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"

namespace {

using List = ZUNExpertHelpTableViewController;
const std::string kHelp = "h1";

Json questionJSON(int n, bool featured) {
    return Json{{"_id", "q" + std::to_string(n)},        {"expert_help_id", kHelp},
                {"content", "问题" + std::to_string(n)}, {"featured", featured},
                {"user", {{"_id", "someone"}}},          {"expert", {{"_id", "u-expert"}}}};
}

class ExpertAreaTable : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        auto profile = std::make_shared<ZUNUserInfoModel>();
        profile->userId = "u-asker";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(profile);
        server.answer("GET", "/expert-help/" + kHelp + "/questions/", [this](const FakeApplicationRequest& request) {
            const int start = std::stoi(request.queryItem("start").value_or("0"));
            const int span = std::stoi(request.queryItem("span").value_or("0"));
            ++pageRequests;
            Json questions = Json::array();
            for (int i = start; i < std::min(start + span, total); ++i)
                questions.push_back(questionJSON(i, i < featured));
            return Json{{"status", "ok"}, {"questions", questions}, {"count", total}, {"expert_tag", "专家"}};
        });
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        list = List::initWithHelpId(kHelp, nullptr);
        list->setExpertId("u-expert");
        list->questionCountChangedBlock = [this](std::int64_t) { ++pagesReceived; };
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        list->setIsLoadHomePageSuccess(true);
        list->setCurrentIndex(1);
    }
    void TearDown() override {
        EXPECT_TRUE(expertWaitForStoreQueue());
        ApplicationServerTest::TearDown();
    }
    // Stores failed questions of the current user in the area.
    std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>> storeFailed(int count) {
        std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>> stored;
        for (int i = 0; i < count; ++i)
            stored.push_back(ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(
                kHelp, "失败的问题" + std::to_string(i), "u-asker", {}, -1));
        EXPECT_TRUE(ZUNExpertHelpQuestionUploaderDatabase::saveUploaders(stored));
        return stored;
    }
    bool loadFirstPage() {
        const int before = pagesReceived;
        list->loadFistPageQuestion();
        return runUntil([&] { return pagesReceived > before; }, 20);
    }
    std::size_t posts() const {
        std::size_t n = 0;
        for (const auto& request : server.requests())
            if (request.method == "POST" && request.path == "/expert-help/" + kHelp + "/questions/") ++n;
        return n;
    }
    // "F" featured, "Q" other posted question, "U" queued, "P" the placeholder.
    std::string shape() const {
        std::string kinds;
        for (const auto& row : list->dataSource()) {
            if (row == List::refreshPlaceholder())
                kinds += 'P';
            else if (auto q = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(row))
                kinds += q->featured ? 'F' : 'Q';
            else if (std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(row))
                kinds += 'U';
        }
        return kinds;
    }

    int total = 0;
    int featured = 0;
    int pageRequests = 0;
    int pagesReceived = 0;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<List> list;
};

TEST_F(ExpertAreaTable, StoredFailedQuestionsMergeAfterTheFeaturedOnes) {
    struct Case {
        const char* name;
        int total;
        int featured;
        std::string shape;
    };
    const Case cases[] = {
        {"featured and others", 4, 2, "FFUUQQ"},
        {"only featured ones", 2, 2, "FFUU"},
        {"no featured ones", 2, 0, "UUQQ"},
        {"no posted questions", 0, 0, "UU"},
    };
    storeFailed(2);
    FakeExpertHelpRoutes routes(server, kHelp, "http://127.0.0.1:1");
    server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        total = c.total;
        featured = c.featured;
        ASSERT_TRUE(loadFirstPage());
        EXPECT_EQ(shape(), c.shape);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.shape.size()));
        EXPECT_FALSE(list->tableView()->tableFooterView());
        // The runs end (failed again) before the next load.
        ASSERT_TRUE(settle(
            [&] {
                for (const auto& row : list->dataSource())
                    if (auto u = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(row); u && u->uploading())
                        return false;
                return true;
            },
            30));
        ASSERT_TRUE(expertWaitForStoreQueue());
    }
}

TEST_F(ExpertAreaTable, EachFirstPageResendsStoredQuestionsButNeverOneStillSending) {
    total = 3;
    storeFailed(1);
    FakeExpertHelpRoutes routes(server, kHelp, "http://127.0.0.1:1");
    server.holdRoute("POST", routes.questionsPath());  // the resend stays under way until released
    ASSERT_TRUE(loadFirstPage());
    auto sending = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(list->dataSource()[0]);
    ASSERT_TRUE(sending);
    ASSERT_TRUE(sending->uploading());
    // A second first page and a refresh while it sends: the same object, not started again.
    ASSERT_TRUE(loadFirstPage());
    EXPECT_EQ(list->dataSource()[0], sending);
    EXPECT_EQ(shape(), "UQQQ");
    list->refreshData();
    EXPECT_EQ(shape(), "PUQQQ");
    ASSERT_TRUE(runUntil([&] { return pagesReceived == 3; }, 20));
    advance(0.25);
    EXPECT_EQ(shape(), "UQQQ");
    EXPECT_TRUE(list->isReloading());
    advance(0.5);
    EXPECT_FALSE(list->isReloading());
    EXPECT_TRUE(sending->uploading());
    server.releaseRoute("POST", routes.questionsPath());
    ASSERT_TRUE(settle([&] { return !sending->uploading(); }, 20));
    EXPECT_EQ(posts(), 1u);
    EXPECT_FALSE(sending->firstTry() && posts() != 1);
    ASSERT_TRUE(expertWaitForStoreQueue());
    // Sent: the store no longer has it, the next first page shows none.
    ASSERT_TRUE(loadFirstPage());
    EXPECT_EQ(shape(), "QQQ");
}

TEST_F(ExpertAreaTable, RemovingAFailedQuestionEndsItsRunAndLeavesTheEmptyState) {
    total = 0;
    storeFailed(1);
    FakeExpertHelpRoutes routes(server, kHelp, "http://127.0.0.1:1");
    server.holdRoute("POST", routes.questionsPath());  // the first try stays under way until released
    server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
    ASSERT_TRUE(loadFirstPage());
    auto uploader = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(list->dataSource().at(0));
    ASSERT_TRUE(uploader);
    list->removeUploader(uploader);
    EXPECT_TRUE(list->dataSource().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(list->tableView()->tableFooterView());
    EXPECT_FALSE(zun_infiniteScrollingEnabled(*list->tableView()));
    EXPECT_FALSE(uploader->uploading());
    server.releaseRoute("POST", routes.questionsPath());
    ASSERT_TRUE(settle([] { return true; }, 20));
    ASSERT_TRUE(expertWaitForStoreQueue());
    EXPECT_LE(posts(), 1u);  // at most the try under way when it was removed, no retry after
    EXPECT_TRUE(ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId("u-asker", kHelp)->empty());
    ASSERT_TRUE(loadFirstPage());
    EXPECT_TRUE(list->dataSource().empty());
}

TEST_F(ExpertAreaTable, PagesOfTenAskForMoreAndTheLatestPageDecidesTheEnd) {
    total = 13;
    ASSERT_TRUE(loadFirstPage());
    EXPECT_EQ(list->dataSource().size(), 10u);
    EXPECT_EQ(list->questionCount(), 13);
    EXPECT_EQ(zun_infiniteScrollingState(*list->tableView()), 0u);
    const int before = pageRequests;
    list->loadMoreQuestions();
    ASSERT_TRUE(settle([&] { return pageRequests > before && list->dataSource().size() == 13; }, 20));
    EXPECT_EQ(list->start(), 13);
    EXPECT_EQ(zun_infiniteScrollingState(*list->tableView()), 3u);
    // Switching tabs back and forth: one watch, the latest page's figures.
    for (int i = 0; i < 3; ++i) {
        list->setCurrentIndex(0);
        list->setCurrentIndex(1);
        EXPECT_EQ(zun_infiniteScrollingState(*list->tableView()), 3u);
    }
}

TEST_F(ExpertAreaTable, AnEmptyAreaInvitesAQuestionOnlyInTheQuestionsTab) {
    total = 0;
    ASSERT_TRUE(loadFirstPage());
    ASSERT_TRUE(list->tableView()->tableFooterView());
    EXPECT_FALSE(zun_infiniteScrollingEnabled(*list->tableView()));
    list->setCurrentIndex(0);
    EXPECT_FALSE(list->tableView()->tableFooterView());
    list->setCurrentIndex(1);
    EXPECT_TRUE(list->tableView()->tableFooterView());
}

TEST_F(ExpertAreaTable, ADeletedQuestionLeavesOnlyItsOwnAreasList) {
    total = 3;
    ASSERT_TRUE(loadFirstPage());
    auto post = [](const std::string& helpId, const std::string& questionId) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            List::kQuestionDeletedNotification, nullptr,
            Json{{List::kQuestionDeletedHelpIdKey, helpId}, {List::kQuestionDeletedQuestionIdKey, questionId}});
    };
    post("another", "q1");
    EXPECT_EQ(list->dataSource().size(), 3u);
    post(kHelp, "q1");
    EXPECT_EQ(shape(), "QQ");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->questionCount(), 3);
}

TEST_F(ExpertAreaTable, RowHeightsFollowTheQuestionEstimateAndTheAnswer) {
    const double W = 375;
    const double u = W / 720;
    auto question = [](Json answer, int questionImages = 0) {
        Json q = questionJSON(1, false);
        q["answer"] = std::move(answer);
        for (int i = 0; i < questionImages; ++i) q["images"].push_back("https://img.example.com/q.jpg");
        return ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(q);
    };
    auto E = [&](const std::shared_ptr<NSObject>& row) {
        return ZUNExpertHelpQuestionView::estimatedHeightWithData(row, W, false, true);
    };
    const auto plain = question(Json());
    const auto answered = question(Json{{"content", "回答"}, {"user", {{"_id", "u-expert"}}}});
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "很长的回答";
    const auto longAnswer = question(Json{{"content", longText}, {"user", {{"_id", "u-expert"}}}});
    auto queued = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(kHelp, "排队", "u-asker", {}, -1);
    EXPECT_DOUBLE_EQ(list->getHeight(List::refreshPlaceholder()), 111 * u);
    EXPECT_DOUBLE_EQ(list->getHeight(plain), std::round(E(plain) + 32 * u));
    EXPECT_DOUBLE_EQ(list->getHeight(queued), std::round(E(queued) + 32 * u));
    EXPECT_GT(list->getHeight(answered), std::round(E(answered) + 3 * 32 * u));
    EXPECT_DOUBLE_EQ(list->getHeight(longAnswer), std::round(E(longAnswer) + 3 * 32 * u + 115 * u));
    EXPECT_DOUBLE_EQ(list->getHeight(std::make_shared<NSObject>()), 0);
    list->setIsLoadHomePageSuccess(false);
    EXPECT_DOUBLE_EQ(list->getHeight(plain), 0);
}

}  // namespace

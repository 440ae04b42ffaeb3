#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Answers/ZUNCommentViewControllerExpertHelpDataManager.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpQuestionDetailViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Detail = ZUNExpertHelpQuestionDetailViewController;
const std::string kQuestionPath = "/expert-help/h1/questions/q1";
const std::string kAnswersPath = "/comments/expert-help-question/q1";

// Counts the deleted notices of the list.
class DeletedNotices : public NSObject {
public:
    std::vector<Json> notices;
    void heard(const NSNotification& notification) { notices.push_back(notification.userInfo()); }
};

// A question screen pushed over a plain root, against the fake server; the
// question q1 of area h1 was asked by "u-asker" and the area's expert is
// "u-expert".
class ExpertQuestionDetail : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", kQuestionPath, [this](const FakeApplicationRequest&) { return question; });
        server.answer("DELETE", kQuestionPath, Json{{"status", "ok"}});
        // The expert's answer e0 for "direct_comment_of_user", the others' o0 otherwise.
        server.answer("GET", kAnswersPath, [](const FakeApplicationRequest& request) {
            const bool expert = request.queryItem("direct_comment_of_user") == "u-expert";
            const bool hot = request.queryItem("sort") == "hot";
            Json comments = Json::array();
            if (expert || !hot)
                comments.push_back({{"_id", expert ? "e0" : "o0"},
                                    {"user", {{"_id", expert ? "u-expert" : "u-other"}}},
                                    {"content", "回答"},
                                    {"like_count", 0}});
            return Json{{"status", "ok"}, {"comments", comments}, {"count", 2}};
        });
        NSNotificationCenter::defaultCenter()->addObserver(
            notices, &DeletedNotices::heard, ZUNExpertHelpTableViewController::kQuestionDeletedNotification);
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    std::shared_ptr<Detail> open() {
        auto detail = Detail::initWithEntryParams(Json{{"expert_help_id", "h1"}, {"expert_help_question_id", "q1"}});
        EXPECT_TRUE(detail);
        if (!detail) return nullptr;
        navigation->pushViewController(detail, false);
        runUntilIdle();
        // Loaded (or failed) and settled.
        EXPECT_TRUE(settle(
            [&] { return detail->question() || detail->loadingView()->status() == ZUNLoadingView::Failed; }, 20));
        return detail;
    }
    static std::vector<std::string> answers(const Detail& detail, const char* section) {
        std::vector<std::string> ids;
        const auto& table = detail.commentViewController()->commentTableViewController();
        for (const auto& item : table->dataInSection(section).value_or(ZUNCommentTableViewController::Items{}))
            if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item))
                ids.push_back(model->identifier.value_or(""));
        return ids;
    }
    static std::vector<std::string> menu(const Detail& detail) {
        std::vector<std::string> titles;
        const auto& sheet = detail.actionSheet();
        if (sheet && sheet->alertController())
            for (const auto& action : sheet->alertController()->actions())
                titles.push_back(action->title().value_or(""));
        return titles;
    }

    Json question = {{"status", "ok"},
                     {"_id", "q1"},
                     {"expert_help_id", "h1"},
                     {"content", "第一行\n\n第三行"},
                     {"user", {{"_id", "u-asker"}}},
                     {"expert", {{"_id", "u-expert"}}},
                     {"expert_tag", "大神"}};
    std::shared_ptr<DeletedNotices> notices = std::make_shared<DeletedNotices>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(ExpertQuestionDetail, OpensOnlyWithBothIds) {
    const Json cases[] = {
        Json{{"expert_help_question_id", "q1"}},
        Json{{"expert_help_id", "h1"}},
        Json{{"expert_help_id", ""}, {"expert_help_question_id", "q1"}},
        Json{{"expert_help_id", "h1"}, {"expert_help_question_id", 7}},
        Json::array(),
    };
    for (const auto& params : cases) {
        SCOPED_TRACE(params.dump());
        EXPECT_FALSE(Detail::initWithEntryParams(params));
    }
    auto detail = Detail::initWithEntryParams(Json{{"expert_help_id", "h1"}, {"expert_help_question_id", "q1"}});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->helpId(), "h1");
    EXPECT_EQ(detail->questionId(), "q1");
}

// A question shows in full with its separator in the last pixel row; a
// question without the expert's id or a failed request leaves the
// placeholder failed, and a tap on it loads again.
TEST_F(ExpertQuestionDetail, LoadsTheQuestionOrFailsVisibly) {
    auto detail = open();
    ASSERT_TRUE(detail && detail->question());
    EXPECT_FALSE(detail->questionView()->isHidden());
    const double height = ZUNExpertHelpQuestionView::estimatedHeightWithData(detail->question(), 375, true, false);
    EXPECT_DOUBLE_EQ(detail->questionView()->frame().size.height, height);
    navigation->popViewControllerAnimated(false);

    question["expert"] = Json{{"_id", ""}};
    auto noExpert = open();
    ASSERT_TRUE(noExpert);
    EXPECT_FALSE(noExpert->question());
    EXPECT_EQ(noExpert->loadingView()->status(), ZUNLoadingView::Failed);
    // No answers without the expert: the area stays empty and hidden.
    EXPECT_FALSE(noExpert->commentViewController()->dataManager());
    EXPECT_TRUE(noExpert->commentViewController()->commentTableViewController()->view()->isHidden());
    navigation->popViewControllerAnimated(false);

    question["expert"] = Json{{"_id", "u-expert"}};
    server.setFailure("GET", kQuestionPath, FakeApplicationServer::Failure::ServerErrorHTML);
    auto failed = open();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->loadingView()->status(), ZUNLoadingView::Failed);
    server.setFailure("GET", kQuestionPath, FakeApplicationServer::Failure::None);
    failed->loadingViewDidTap(*failed->loadingView());
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(failed->question()); }, 20));
}

// The answers list under the question: the question is the header of the
// comment area's table, shown once loaded; the expert's answers are titled
// with "expert_tag" (empty without it); the composer answers the question and
// each answer count reaches totalCommentCountChangedBlock.
TEST_F(ExpertQuestionDetail, ShowsTheAnswersUnderTheQuestion) {
    struct Case {
        const char* name;
        Json tag;
        std::string title;
    };
    const Case cases[] = {
        {"with the expert's tag", Json("大神"), "大神"},
        {"without it", Json(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        question.erase("expert_tag");
        if (!c.tag.is_null()) question["expert_tag"] = c.tag;
        auto detail = Detail::initWithEntryParams(Json{{"expert_help_id", "h1"}, {"expert_help_question_id", "q1"}});
        ASSERT_TRUE(detail);
        std::vector<std::uint64_t> counts;
        detail->totalCommentCountChangedBlock = [&](std::uint64_t count) { counts.push_back(count); };
        navigation->pushViewController(detail, false);
        runUntilIdle();
        const auto& area = detail->commentViewController();
        ASSERT_TRUE(area);
        auto table = area->commentTableViewController();
        ASSERT_TRUE(settle(
            [&] { return !answers(*detail, ZUNCommentViewControllerExpertHelpDataManager::kNewSection).empty(); }, 20));
        EXPECT_FALSE(table->view()->isHidden());
        EXPECT_EQ(table->contentTableHeaderView(), detail->questionView());
        // Below the navigation bar, which the screen reaches under.
        detail->view()->layoutIfNeeded();
        const CGRect header = detail->questionView()->convertRect(detail->questionView()->bounds(), nullptr);
        const CGRect bar = navigation->navigationBar()->convertRect(navigation->navigationBar()->bounds(), nullptr);
        EXPECT_GE(header.origin.y, CGRectGetMaxY(bar));
        EXPECT_EQ(area->view()->frame(), detail->view()->bounds());
        auto manager = std::dynamic_pointer_cast<ZUNCommentViewControllerExpertHelpDataManager>(area->dataManager());
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->objId, std::optional<std::string>("q1"));
        EXPECT_EQ(manager->expertId, "u-expert");
        EXPECT_EQ(manager->expertTitle, c.title);
        EXPECT_EQ(area->inputCommentViewController()->objId(), "q1");
        EXPECT_EQ(area->inputCommentViewController()->type(), "expert-help-question");
        EXPECT_EQ(answers(*detail, ZUNCommentViewControllerExpertHelpDataManager::kExpertSection),
                  std::vector<std::string>{"e0"});
        EXPECT_EQ(answers(*detail, ZUNCommentViewControllerExpertHelpDataManager::kNewSection),
                  std::vector<std::string>{"o0"});
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(counts.back(), 2u);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The share button shows, after the more button, only for share data that is
// a non-empty object.
TEST_F(ExpertQuestionDetail, ShareDataShowsTheShareButton) {
    struct Case {
        const char* name;
        Json shareData;
        bool shown;
    };
    const Case cases[] = {
        {"absent", Json(), false},
        {"not an object", Json("https://h5.lantingmail.com/q1"), false},
        {"empty", Json::object(), false},
        {"a payload", Json{{"title", "问答"}, {"url", "https://h5.lantingmail.com/q1"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        question.erase("share_data");
        if (!c.shareData.is_null()) question["share_data"] = c.shareData;
        auto detail = open();
        ASSERT_TRUE(detail && detail->question());
        const auto& items = detail->navigationItem()->rightBarButtonItems();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front(), detail->dotBarButtonItem());
        EXPECT_EQ(items.size(), c.shown ? 2u : 1u);
        EXPECT_EQ(static_cast<bool>(detail->shareData()), c.shown);
        if (c.shown) {
            EXPECT_EQ(items.back(), detail->shareBarButtonItem());
        }
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The asker may delete, anyone else (logged in or not) may report.
TEST_F(ExpertQuestionDetail, TheMenuOffersDeleteToTheAskerAndReportToOthers) {
    struct Case {
        const char* user;
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {"u-asker", {"删除", "取消"}},
        {"someone", {"举报", "取消"}},
        {"", {"举报", "取消"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        expertLogIn(c.user);
        auto detail = open();
        ASSERT_TRUE(detail);
        detail->showActionSheet();
        runUntilIdle();
        EXPECT_EQ(menu(*detail), c.menu);
        detail->actionSheet()->dismiss();
        runUntilIdle();
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Deleting waits for the server: on success the list is told once and the
// screen goes back; on failure the question stays, the error is said and
// the list is not told.
TEST_F(ExpertQuestionDetail, DeletingWaitsForTheServer) {
    expertLogIn("u-asker");
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "the server fails" : "the server deletes");
        notices->notices.clear();
        ZUNProgressHUD::dismiss();
        server.setFailure(
            "DELETE", kQuestionPath,
            fails ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        auto detail = open();
        ASSERT_TRUE(detail && detail->question());
        detail->deleteQuestion();
        detail->deleteQuestion();  // one at a time
        EXPECT_EQ(navigation->topViewController(), detail);
        EXPECT_TRUE(notices->notices.empty());
        ASSERT_TRUE(settle([&] { return !detail->isDeleting(); }, 20));
        std::size_t deletes = 0;
        for (const auto& request : server.requests())
            if (request.method == "DELETE" && request.path == kQuestionPath) ++deletes;
        if (fails) {
            EXPECT_EQ(navigation->topViewController(), detail);
            EXPECT_TRUE(notices->notices.empty());
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(Detail::kDeleteFailedMessage));
            EXPECT_TRUE(detail->question());
            navigation->popViewControllerAnimated(false);
            runUntilIdle();
        } else {
            EXPECT_NE(navigation->topViewController(), detail);
            ASSERT_EQ(notices->notices.size(), 1u);
            EXPECT_EQ(notices->notices[0],
                      (Json{{ZUNExpertHelpTableViewController::kQuestionDeletedHelpIdKey, "h1"},
                            {ZUNExpertHelpTableViewController::kQuestionDeletedQuestionIdKey, "q1"}}));
            EXPECT_EQ(deletes, 2u);  // one per round
        }
    }
}

}  // namespace

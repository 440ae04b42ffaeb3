#include <algorithm>

#include <gtest/gtest.h>

#include "CommentAreaTestSupport.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerRegularDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// A comment area of the article "a1" on screen (a window of 375 × 667).
class CommentArea : public CommentAreaTest {
protected:
    void SetUp() override {
        CommentAreaTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        area = std::make_shared<ZUNCommentViewController>();
    }
    void TearDown() override {
        ZUNProgressHUD::dismiss();
        if (area && area->isViewLoaded()) area->inputCommentViewController()->inputTextView()->resignFirstResponder();
        area.reset();
        window.reset();
        ZUNCommentViewController::setDataManagerMaker(ZUNCommentAreaKind::ForumPost, nullptr);
        CommentAreaTest::TearDown();
    }
    void show() {
        window->setRootViewController(area);
        window->makeKeyAndVisible();
        area->view()->layoutIfNeeded();
    }
    // Shows the area set up for "a1" and waits for its first load.
    void showLoaded() {
        show();
        ASSERT_TRUE(area->setObjId("a1", "article"));
        ASSERT_TRUE(runUntil([&] { return !area->commentTableViewController()->suppressUpdatingEmptyIndicator(); }));
        runUntilIdle();
    }
    std::size_t listRequests() const { return listStarts().size(); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNCommentViewController> area;
};

TEST_F(CommentArea, ASetUpBeforeTheViewLoadsTakesEffectWhenItLoadsAndOneAfterAtOnce) {
    pages["0"] = Json::array({areaCommentJSON("c1")});
    count = 1;
    ASSERT_TRUE(area->setObjId("a1", "article"));
    runUntilIdle();
    EXPECT_EQ(listRequests(), 0u);
    show();
    ASSERT_TRUE(runUntil([&] { return rowsOf(*area->commentTableViewController(), "New").size() == 1; }));
    EXPECT_EQ(area->title(), std::optional<std::string>("相关评论"));
    EXPECT_EQ(area->totalCommentCount(), 1u);

    // Ignored: the manager in place stays.
    const auto manager = area->dataManager();
    EXPECT_FALSE(area->setObjId("", "article"));
    EXPECT_FALSE(area->setObjId("a1", ""));
    EXPECT_EQ(area->dataManager(), manager);

    ASSERT_TRUE(area->setObjId("a1", "article"));
    EXPECT_NE(area->dataManager(), manager);
    ASSERT_TRUE(runUntil([&] { return listRequests() == 2; }));
}

TEST_F(CommentArea, AKindWithoutItsManagerSaysNotAvailableAndLoadsNothing) {
    show();
    ZUNAppEventLog::shared().clear();
    EXPECT_FALSE(area->setupWithKind(ZUNCommentAreaKind::ForumPost, "p1", "forum-thread"));
    EXPECT_EQ(area->unavailableKind(), std::optional<ZUNCommentAreaKind>(ZUNCommentAreaKind::ForumPost));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("not available: forum post comments"));
    auto placeholder = std::dynamic_pointer_cast<UILabel>(area->commentTableViewController()->commentTitleView());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->text(), std::optional<std::string>("not available: forum post comments"));
    ASSERT_EQ(ZUNAppEventLog::shared().linesOfPhase("comments").size(), 1u);
    EXPECT_EQ(ZUNAppEventLog::shared().linesOfPhase("comments")[0].status, ZUNAppEventLog::Status::NotAvailable);
    EXPECT_FALSE(area->dataManager());
    runUntilIdle();
    EXPECT_EQ(listRequests(), 0u);

    // Once a manager is registered for the kind, the same call works.
    ZUNCommentViewController::setDataManagerMaker(
        ZUNCommentAreaKind::ForumPost, [] { return std::make_shared<ZUNCommentViewControllerDataManager>(); });
    EXPECT_TRUE(area->setupWithKind(ZUNCommentAreaKind::ForumPost, "p1", "forum-thread"));
    EXPECT_FALSE(area->unavailableKind());
    ASSERT_TRUE(area->dataManager());
    EXPECT_EQ(area->dataManager()->type, std::optional<std::string>("forum-thread"));
    EXPECT_EQ(area->dataManager()->objId, std::optional<std::string>("p1"));
}

TEST_F(CommentArea, TheTablesDeleteRemovesRowsOnlyOnceTheServerDeletedAndARefusalSaysSo) {
    struct Case {
        const char* name;
        Json answer;  // null: the connection drops
        bool deleted;
        std::uint64_t count;
        std::optional<std::string> hud;
    };
    const Case cases[] = {
        {"confirmed", Json{{"status", "ok"}, {"count", 24}}, true, 24, std::nullopt},
        {"confirmed without count", Json{{"status", "ok"}}, true, 0, std::nullopt},
        {"refused", Json{{"status", "forbidden"}, {"message", "不能删除"}}, false, 25, "不能删除"},
        {"dropped", nullptr, false, 25, "删除失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        count = 25;
        pages["0"] = Json::array({areaCommentJSON("c1", 9), areaCommentJSON("c2")});
        hot = Json::array({areaCommentJSON("c1", 9)});
        area = std::make_shared<ZUNCommentViewController>();
        showLoaded();
        ZUNProgressHUD::dismiss();
        const std::string path = std::string(kListPath) + "/items/c1";
        if (c.answer.is_null()) {
            server.answer("DELETE", path, Json{{"status", "ok"}});
            server.setFailure("DELETE", path, FakeApplicationServer::Failure::DropConnection);
        } else {
            server.setFailure("DELETE", path, FakeApplicationServer::Failure::None);
            server.answer("DELETE", path, c.answer);
        }
        int deletedBlocks = 0;
        area->commentModelDeletedBlock = [&](const auto&) { ++deletedBlocks; };
        std::vector<Json> notes;
        auto observer = std::make_shared<NSObject>();
        NSNotificationCenter::defaultCenter()->addObserver(
            observer, [&](const NSNotification& note) { notes.push_back(note.userInfo()); },
            "ZUNHandleRecordSuccessNotification");

        auto table = area->commentTableViewController();
        auto comment = std::dynamic_pointer_cast<ZUNCommentModel>(table->dataInSection("New")->front());
        ASSERT_TRUE(table->deleteCommentBlock);
        table->deleteCommentBlock(comment);
        // Nothing goes before the server has answered.
        EXPECT_EQ(rowsOf(*table, "Hot"), (std::vector<std::string>{"c1"}));
        EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"c1", "c2"}));
        ASSERT_TRUE(runUntil([&] { return deletedBlocks > 0 || ZUNProgressHUD::currentStatus().has_value(); }));
        runUntilIdle();
        EXPECT_EQ(deletedBlocks, c.deleted ? 1 : 0);
        EXPECT_EQ(area->totalCommentCount(), c.count);
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.hud);
        if (c.deleted) {
            EXPECT_EQ(rowsOf(*table, "Hot"), std::vector<std::string>{});
            EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"c2"}));
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0], (Json{{"ZUNHandleRecordActionKey", "ZUNHandleRecordActionDelete"},
                                      {"ZUNHandleRecordActionIdentify", "c1"}}));
        } else {
            EXPECT_EQ(rowsOf(*table, "Hot"), (std::vector<std::string>{"c1"}));
            EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"c1", "c2"}));
            EXPECT_TRUE(notes.empty());
        }
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        area->inputCommentViewController()->inputTextView()->resignFirstResponder();
    }
}

TEST_F(CommentArea, DeletingTheCommentBeingAnsweredMakesTheNextSendACommentOnTheTarget) {
    pages["0"] = Json::array({areaCommentJSON("c1"), areaCommentJSON("c2")});
    count = 2;
    server.answer("DELETE", std::string(kListPath) + "/items/c1", Json{{"status", "ok"}, {"count", 1}});
    showLoaded();
    auto table = area->commentTableViewController();
    auto first = std::dynamic_pointer_cast<ZUNCommentModel>(table->dataInSection("New")->front());
    // The table's reply action names the tapped row's section.
    const auto& sections = table->allData();
    const auto newSection =
        std::find_if(sections.begin(), sections.end(), [](const auto& section) { return section->name == "New"; }) -
        sections.begin();
    ASSERT_TRUE(table->replyComment);
    table->replyComment(first, first, static_cast<NSInteger>(newSection));
    EXPECT_EQ(area->targetCommentModelSection(), std::optional<std::string>("New"));
    EXPECT_EQ(area->inputCommentViewController()->targetCommentModelToReply(), first);
    area->deleteComment(first);
    // Still answering until the server has deleted it.
    EXPECT_EQ(area->inputCommentViewController()->targetCommentModelToReply(), first);
    ASSERT_TRUE(runUntil([&] { return !area->inputCommentViewController()->targetCommentModelToReply(); }));
    EXPECT_FALSE(area->targetCommentModelSection());
}

TEST_F(CommentArea, SendingGoesToTheManagerBeforeTheEmbeddingScreenHearsOfIt) {
    auto posts = FakeCommentRoutes(server, "article", "a1");
    showLoaded();
    std::vector<std::string> rowsWhenTold;
    area->commentModelWillBeUploadedBlock = [&](const auto&) {
        rowsWhenTold = rowsOf(*area->commentTableViewController(), "New");
    };
    auto uploader = comment("新的");
    area->inputCommentViewController()->willUploadBlock(uploader);
    EXPECT_EQ(rowsWhenTold, (std::vector<std::string>{"+新的"}));
    EXPECT_TRUE(uploader->shouldReportKnownFailure);
    ASSERT_TRUE(runUntil([&] { return posts.posted() == 1; }));
}

TEST_F(CommentArea, OnlyAStandaloneEmptyListOpensTheComposerAndOnlyForALoggedInUser) {
    struct Case {
        bool standalone;
        bool loggedIn;
        bool hasComments;
        bool opens;
    };
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standalone << c.loggedIn << c.hasComments);
        pages["0"] = c.hasComments ? Json::array({areaCommentJSON("c1")}) : Json::array();
        count = c.hasComments ? 1 : 0;
        if (c.loggedIn) {
            logIn("u1");
        } else {
            ZUNLoginManager::manager()->setCurrentUser(nullptr);
        }
        area = std::make_shared<ZUNCommentViewController>();
        area->setStandalone(c.standalone);
        showLoaded();
        advance(0.5);
        runUntilIdle();
        auto text = area->inputCommentViewController()->inputTextView();
        EXPECT_EQ(text->isFirstResponder(), c.opens);
        text->resignFirstResponder();
        runUntilIdle();
    }
}

TEST_F(CommentArea, TheRaisedComposerTakesTouchesOutsideTheAreasBounds) {
    showLoaded();
    auto input = area->inputCommentView();
    input->setFrame(CGRectMake(0, -40, 375, 50));  // raised above an embedded area
    EXPECT_TRUE(area->view()->pointInside(CGPointMake(10, -20), nullptr));
    EXPECT_TRUE(area->view()->pointInside(CGPointMake(10, 300), nullptr));
    EXPECT_FALSE(area->view()->pointInside(CGPointMake(10, 700), nullptr));
}

}  // namespace

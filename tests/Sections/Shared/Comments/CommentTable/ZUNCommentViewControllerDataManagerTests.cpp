#include <gtest/gtest.h>

#include <map>

#include "CommentTableTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "RunLoopPump.h"

namespace {

using Comments = ZUNCommentViewControllerDataManager::Comments;

const char* const kPath = "/comments/article/a%2F1";

Json commentJSON(const std::string& id, int likes = 0) {
    return {{"_id", id}, {"user", {{"_id", "u-" + id}}}, {"content", "文" + id}, {"like_count", likes}};
}

// Pages of the newest comments by their "start" offset; hot comments under
// "sort" = "hot".
class CommentPages {
public:
    std::map<std::string, Json> byStart;
    Json hot = Json::array();
    int count = 0;

    void install(FakeApplicationServer& server) {
        server.answer("GET", kPath, [this](const FakeApplicationRequest& request) {
            Json comments = Json::array();
            if (request.queryItem("sort") == "hot") {
                comments = hot;
            } else if (auto it = byStart.find(request.queryItem("start").value_or("")); it != byStart.end()) {
                comments = it->second;
            }
            return Json{{"status", "ok"}, {"comments", comments}, {"count", count}};
        });
    }
};

class CountingManager : public ZUNCommentViewControllerDataManager {
public:
    int hookCalls = 0;
    void totalCommentCountDidChanged() override { ++hookCalls; }
};

class ZUNCommentViewControllerDataManagerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        manager = std::make_shared<CountingManager>();
        manager->objId = "a/1";  // sent as one escaped path segment
        manager->type = "article";
    }

    std::vector<std::string> requestedStarts() const {
        std::vector<std::string> starts;
        for (const auto& request : server.requests()) {
            if (request.path == kPath && request.queryItem("sort") != "hot") {
                starts.push_back(request.queryItem("start").value_or("-"));
            }
        }
        return starts;
    }

    // Runs one paging call to its end.
    struct Outcome {
        bool succeeded = false;
        bool failed = false;
        std::optional<std::string> status;
        std::vector<std::string> ids;
    };
    Outcome page(const Comments& listed, std::uint64_t require, bool cursor) {
        auto accumulator = std::make_shared<Comments>();
        Outcome outcome;
        bool done = false;
        manager->loadMoreComment(
            accumulator, listed, 3, require, std::nullopt, std::nullopt, std::nullopt,
            [&] {
                outcome.succeeded = true;
                done = true;
            },
            [&](const auto& status, const auto&) {
                outcome.failed = true;
                outcome.status = status;
                done = true;
            },
            cursor);
        EXPECT_TRUE(runUntil([&] { return done; }));
        for (const auto& model : *accumulator) outcome.ids.push_back(*model->identifier);
        return outcome;
    }

    std::shared_ptr<CountingManager> manager;
};

TEST_F(ZUNCommentViewControllerDataManagerTest, PagesSkipRepeatsAndEndWithoutAskingTheSameOffsetForEver) {
    CommentPages pages;
    pages.count = 9;
    pages.byStart["2"] = Json::array({commentJSON("c1"), commentJSON("c2"), commentJSON("c3")});  // all listed
    pages.byStart["5"] = Json::array({commentJSON("c4"), commentJSON("c5")});
    pages.install(server);
    const Comments listed = {testComment("c1"), testComment("c2"), testComment("c3")};

    // By cursor: the page of repeats moves the cursor and the next one is
    // asked at once.
    manager->currentCommentCursor = 2;
    auto byCursor = page(listed, 2, true);
    EXPECT_TRUE(byCursor.succeeded);
    EXPECT_EQ(byCursor.ids, (std::vector<std::string>{"c4", "c5"}));
    EXPECT_EQ(requestedStarts(), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(manager->currentCommentCursor, 7u);
    EXPECT_EQ(manager->totalCommentCount(), 9u);

    // Without the cursor the offset is the listed count; a server that keeps
    // answering repeats there (its list moved) ends the paging after one ask.
    pages.byStart["3"] = Json::array({commentJSON("c2"), commentJSON("c3")});
    const auto before = requestedStarts().size();
    auto stuck = page(listed, 2, false);
    EXPECT_TRUE(stuck.succeeded);
    EXPECT_TRUE(stuck.ids.empty());
    EXPECT_EQ(requestedStarts().size(), before + 1);
}

TEST_F(ZUNCommentViewControllerDataManagerTest, PagingEndsOnAnEmptyPageAndReportsFailureOnlyWithNothing) {
    struct Case {
        const char* name;
        Json firstPage;  // at start 0
        bool secondFails;
        bool succeeded;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"empty page", Json::array(), false, true, {}},
        {"short then empty", Json::array({commentJSON("n1")}), false, true, {"n1"}},
        {"short then failure", Json::array({commentJSON("n1")}), true, true, {"n1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommentPages pages;
        pages.byStart["0"] = c.firstPage;
        pages.install(server);
        if (c.secondFails) {
            server.answer("GET", kPath, [&](const FakeApplicationRequest& request) {
                if (request.queryItem("start") == "0") {
                    return Json{{"status", "ok"}, {"comments", c.firstPage}};
                }
                return Json{{"status", "comments unavailable"}, {"message", "稍后再试"}};
            });
        }
        auto outcome = page({}, 5, false);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.ids, c.ids);
    }
    // A failure with nothing at all passes its status on.
    server.answer("GET", kPath, Json{{"status", "comments unavailable"}, {"message", "稍后再试"}});
    auto failed = page({}, 5, false);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.status, "comments unavailable");
}

TEST_F(ZUNCommentViewControllerDataManagerTest, HotCommentsOnlyForBusyTargetsAndOnlyWellLiked) {
    for (int count : {19, 20}) {
        SCOPED_TRACE(count);
        CommentPages pages;
        pages.count = count;
        pages.byStart["0"] = Json::array({commentJSON("n1"), commentJSON("n2")});
        pages.hot = Json::array({commentJSON("h1", 9), commentJSON("h2", 4), commentJSON("h3", 5)});
        pages.install(server);
        auto fresh = std::make_shared<CountingManager>();
        fresh->objId = "a/1";
        fresh->type = "article";
        auto newest = std::make_shared<Comments>();
        auto hot = std::make_shared<Comments>();
        auto answers = std::make_shared<std::vector<Json>>();
        bool done = false;
        const auto before = server.requests().size();
        fresh->loadNewAndHotCommentModels(newest, hot, answers, 10, std::nullopt, std::nullopt, std::nullopt,
                                          [&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(newest->size(), 2u);
        EXPECT_EQ(fresh->totalCommentCount(), static_cast<std::uint64_t>(count));
        const auto requests = server.requests();
        EXPECT_EQ(requests.size() - before, count < 20 ? 1u : 2u);
        std::vector<std::string> hotIds;
        for (const auto& model : *hot) hotIds.push_back(*model->identifier);
        EXPECT_EQ(hotIds, count < 20 ? std::vector<std::string>{} : (std::vector<std::string>{"h1", "h3"}));
        if (count >= 20) {
            EXPECT_EQ(requests.back().queryItem("span"), "3");
        }
    }
}

TEST_F(ZUNCommentViewControllerDataManagerTest, AFailedFirstPageCompletesEmptyWithTheCountUnchanged) {
    server.setFailure("GET", kPath, FakeApplicationServer::Failure::ServerErrorHTML);
    manager->setTotalCommentCount(4);
    auto newest = std::make_shared<Comments>();
    bool done = false;
    manager->loadNewAndHotCommentModels(newest, std::make_shared<Comments>(), nullptr, 10, std::nullopt, std::nullopt,
                                        std::nullopt, [&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(newest->empty());
    EXPECT_EQ(manager->totalCommentCount(), 4u);
}

TEST_F(ZUNCommentViewControllerDataManagerTest, OnlyAChangedCountRunsTheHookAndBlock) {
    int blockCalls = 0;
    manager->totalCommentCountChangedBlock = [&] { ++blockCalls; };
    manager->setTotalCommentCount(0);
    EXPECT_EQ(manager->hookCalls, 0);
    manager->setTotalCommentCount(3);
    manager->setTotalCommentCount(3);
    EXPECT_EQ(manager->hookCalls, 1);
    EXPECT_EQ(blockCalls, 1);
}

TEST_F(ZUNCommentViewControllerDataManagerTest, CellsShowLikesForCommentsAndTheRetryBarAfterAFailure) {
    auto cell = ZUNCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault, "comment cell");
    auto model = testComment("c1");
    model->haveLiked = true;
    model->setLikeCount(7);
    model->canNotBeLiked = true;
    model->parent = testComment("p1");
    manager->setupUIForCell(*cell, model);
    EXPECT_FALSE(cell->likeButton()->isHidden());
    EXPECT_TRUE(cell->likeButton()->liked());
    EXPECT_EQ(cell->likeButton()->count(), 7u);
    EXPECT_EQ(cell->likeButton()->identifier(), "c1");
    EXPECT_EQ(cell->likeButton()->type(), "comment");
    EXPECT_FALSE(cell->likeButton()->isEnabled()) << "a comment that can not be liked";
    EXPECT_FALSE(cell->parentCommentContainerView()->isHidden());
    EXPECT_TRUE(cell->toolbarView()->isHidden());

    auto pending = testUploader(5);
    manager->setupUIForCell(*cell, pending);
    EXPECT_EQ(cell->commentModel(), nullptr);
    EXPECT_TRUE(cell->likeButton()->isHidden());
    EXPECT_FALSE(cell->replyButton()->isEnabled());
    EXPECT_TRUE(cell->toolbarView()->isHidden()) << "never failed: no retry bar";
    EXPECT_TRUE(cell->parentCommentContainerView()->isHidden());
}

}  // namespace

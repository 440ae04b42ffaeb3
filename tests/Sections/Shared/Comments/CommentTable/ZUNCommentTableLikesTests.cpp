#include <gtest/gtest.h>

#include "CommentTableTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNLikeButton.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "RunLoopPump.h"

namespace {

const char* const kLikePath = "/likes/comment/c1";

// One comment shown in the hot and the newest section, as one shared object
// or as two equal copies (a page and the hot list map it twice).
class ZUNCommentTableLikesTest : public ApplicationServerTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));

        table = std::make_unique<ShownCommentTable>();
        table->controller->setDataManager(std::make_shared<ZUNCommentViewControllerDataManager>());
        auto& c = *table->controller;
        c.addSectionWithName("Hot");
        c.addSectionWithName("New");
        hot = testComment("c1");
        hot->setLikeCount(5);
        const bool shared = GetParam();
        fresh = shared ? hot : testComment("c1");
        fresh->setLikeCount(5);
        c.setData({hot}, "Hot");
        c.setData({fresh, testComment("c2")}, "New");
        table->layout();
        c.commentLikedChangedBlock = [this](const auto&) { ++changedCalls; };
    }
    void TearDown() override {
        advance(5.0);  // the like animations end
        table.reset();
        ApplicationServerTest::TearDown();
    }

    std::shared_ptr<ZUNCommentTableViewCell> cellAt(NSIndexPath path) {
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
            table->controller->tableView()->cellForRowAtIndexPath(path));
    }
    std::size_t likeRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == kLikePath;
        return count;
    }
    void expectEveryRow(bool liked, std::int64_t count) {
        for (const auto& model : {hot, fresh}) {
            EXPECT_EQ(model->haveLiked, liked);
            EXPECT_EQ(model->likeCount(), count);
        }
        for (NSIndexPath path : {NSIndexPath{0, 0}, NSIndexPath{1, 0}}) {
            auto cell = cellAt(path);
            ASSERT_TRUE(cell) << "both rows are on screen";
            EXPECT_EQ(cell->likeButton()->liked(), liked);
            EXPECT_EQ(cell->likeButton()->count(), static_cast<std::uint64_t>(count));
        }
    }

    std::unique_ptr<ShownCommentTable> table;
    std::shared_ptr<ZUNCommentModel> hot, fresh;
    int changedCalls = 0;
};

TEST_P(ZUNCommentTableLikesTest, OneLikeSendsOneRequestAndEveryRowCountsItOnce) {
    server.answer("PUT", kLikePath, Json{{"status", "ok"}});
    ASSERT_TRUE(PlatformTouchSimulator::tap(cellAt({0, 0})->likeButton()));
    expectEveryRow(true, 6);
    ASSERT_TRUE(server.waitForRequests(1));
    // A second request, if one were sent, reaches the server before nothing
    // is under way.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(likeRequests(), 1u);
    EXPECT_EQ(changedCalls, 1);
    expectEveryRow(true, 6);
}

TEST_P(ZUNCommentTableLikesTest, ARefusedLikeRestoresEveryRowAndTheLimitDisablesTheButton) {
    struct Case {
        const char* status;
        bool disabled;
    };
    for (const Case& c : {Case{"server busy", false}, Case{"like device limit reached", true}}) {
        SCOPED_TRACE(c.status);
        server.answer("PUT", kLikePath, Json{{"status", c.status}, {"message", "点赞太频繁"}});
        const auto before = likeRequests();
        ASSERT_TRUE(PlatformTouchSimulator::tap(cellAt({1, 0})->likeButton()));
        expectEveryRow(true, 6);
        ASSERT_TRUE(runUntil([&] { return !hot->haveLiked && !fresh->haveLiked; }));
        table->layout();
        expectEveryRow(false, 5);
        EXPECT_EQ(likeRequests(), before + 1);
        for (const auto& model : {hot, fresh}) EXPECT_EQ(model->canNotBeLiked, c.disabled);
        for (NSIndexPath path : {NSIndexPath{0, 0}, NSIndexPath{1, 0}}) {
            EXPECT_EQ(cellAt(path)->likeButton()->isEnabled(), !c.disabled);
        }
        if (c.disabled) continue;
        advance(5.0);
    }
}

TEST_P(ZUNCommentTableLikesTest, ALikeWhoseLoginIsCancelledChangesNoCopy) {
    hot->haveLiked = fresh->haveLiked = false;
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    // The login screen is not available here, so the login ends cancelled.
    ASSERT_TRUE(PlatformTouchSimulator::tap(cellAt({0, 0})->likeButton()));
    runUntilIdle();
    expectEveryRow(false, 5);
    EXPECT_EQ(likeRequests(), 0u);
    EXPECT_EQ(changedCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedOrCopies, ZUNCommentTableLikesTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Shared" : "Copies"; });

}  // namespace

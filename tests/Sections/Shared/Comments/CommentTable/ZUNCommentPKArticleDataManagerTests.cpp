#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CommentTableTestSupport.h"
#include "CommentUploadTestSupport.h"
#include "FakeCommentListRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNMenuView.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UILabel.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerPKArticleDataManager.h"

namespace {

using PKManager = ZUNCommentViewControllerPKArticleDataManager;
using Items = PKManager::Items;

std::vector<std::string> itemIds(const Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            out.push_back(model->identifier.value_or("?"));
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            out.push_back("up:" + uploader->content);
        }
    }
    return out;
}

Json sideComment(const std::string& id, const char* tag) {
    return {{"_id", id}, {"user", {{"_id", "w-" + id}}}, {"content", "文" + id}, {"tag", tag}};
}

TEST(ZUNCommentPKArticleGroupsTest, GroupTagsAndThePoolKeepOneObjectPerComment) {
    struct Case {
        std::int64_t group;
        std::optional<std::string> tag;
    };
    for (const Case& c : {Case{0, std::nullopt}, Case{1, "article-pk0"}, Case{2, "article-pk1"}, Case{7, "article-pk1"},
                          Case{-1, "article-pk1"}}) {
        EXPECT_EQ(PKManager::tagForGroup(c.group), c.tag) << c.group;
    }

    ZUNCommentViewControllerPKArticleCommentModelPool pool;
    auto first = testComment("c1");
    auto copy = testComment("c1");
    auto running = testUploader(1, "发送中");
    auto cancelled = testUploader(2, "取消");
    cancelled->cancel();
    auto gathered = pool.gatherCommentModels({first, running, copy, cancelled, testComment("c2")});
    EXPECT_EQ(itemIds(gathered), (std::vector<std::string>{"up:发送中", "c1", "c2"}))
        << "uploaders first, cancelled ones dropped, a comment once";
    EXPECT_EQ(pool.gatherCommentModels({copy})[0], first) << "another object of c1 becomes the pooled one";
    pool.deleteCommentModel(copy);
    EXPECT_EQ(pool.gatherCommentModels({copy})[0], copy);
}

class ZUNCommentPKArticleDataManagerTest : public CommentUploadTest {
protected:
    static constexpr const char* kRed = "article-pk0";
    static constexpr const char* kBlue = "article-pk1";

    void SetUp() override {
        CommentUploadTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", "u1"}, {"nickname", "我"}}));
        list.comments[""] = Json::array({sideComment("c1", kRed), sideComment("c2", kBlue), sideComment("c3", kRed)});
        list.comments[kRed] = Json::array({sideComment("c1", kRed), sideComment("c3", kRed)});
        list.comments[kBlue] = Json::array({sideComment("c2", kBlue)});
        table = std::make_unique<ShownCommentTable>();
        manager = std::make_shared<PKManager>();
        manager->objId = "pk/1";  // one escaped path segment
        manager->type = "article-pk";
        table->controller->setDataManager(manager);
    }
    void TearDown() override {
        advance(5.0);
        table.reset();
        manager.reset();
        CommentUploadTest::TearDown();
    }
    std::shared_ptr<ZUNCommentModelUploader> stored(const std::string& text, const char* tag) {
        auto uploader = comment(text);
        uploader->targetId = "pk/1";
        uploader->type = "article-pk";
        uploader->tag = tag;
        bool ok = false;
        offMain([&] { ok = ZUNCommentModelUploaderDatabase::saveCommentModelUploader(uploader); });
        EXPECT_TRUE(ok);
        return uploader;
    }
    void open() {
        bool opened = false;
        manager->setupWithCompletion([&] { opened = true; });
        ASSERT_TRUE(runUntil([&] { return opened; }, 20));
        table->layout();
    }
    std::vector<std::string> shownNew() { return itemIds(*table->controller->dataInSection("New")); }

    FakeCommentListRoutes list{server, "article-pk", "pk%2F1"};
    FakeCommentRoutes posts{server, "article-pk", "pk%2F1"};
    std::unique_ptr<ShownCommentTable> table;
    std::shared_ptr<PKManager> manager;
};

TEST_F(ZUNCommentPKArticleDataManagerTest, OpeningLoadsEveryGroupPutsStoredCommentsOnTheirSidesAndResendsThem) {
    stored("红方草稿", kRed);
    stored("蓝方草稿", kBlue);
    open();
    auto tags = list.tagsAsked();
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"", kRed, kBlue})) << "one first page per group, asked together";
    EXPECT_EQ(list.refused.load(), 0);
    EXPECT_EQ(shownNew(), (std::vector<std::string>{"up:红方草稿", "up:蓝方草稿", "c1", "c2", "c3"}));
    EXPECT_EQ(itemIds(manager->allData()[1]->newestData), (std::vector<std::string>{"up:红方草稿", "c1", "c3"}));
    EXPECT_EQ(itemIds(manager->allData()[2]->newestData), (std::vector<std::string>{"up:蓝方草稿", "c2"}));
    // One object per comment across the groups.
    auto shown = *table->controller->dataInSection("New");
    EXPECT_EQ(manager->allData()[1]->newestData[1], shown[2]);
    EXPECT_EQ(manager->allData()[2]->newestData[1], shown[3]);
    // The count is the whole article's, not that of the side answering last.
    EXPECT_EQ(manager->totalCommentCount(), 3u);
    ASSERT_TRUE(manager->commentCountLabel());
    EXPECT_EQ(manager->commentCountLabel()->text(), std::optional<std::string>("共3条评论"));
    EXPECT_TRUE(runUntil([&] { return posts.posted() == 2; }, 10)) << "the stored comments are sent again";
}

TEST_F(ZUNCommentPKArticleDataManagerTest, GroupsKeepTheirRowsAndACommentForTheHiddenSideShowsOnlyInTheCount) {
    open();
    manager->setCurrentGroup(2);
    EXPECT_EQ(shownNew(), (std::vector<std::string>{"c2"}));
    auto red = comment("红方新评论");
    red->targetId = "pk/1";
    red->type = "article-pk";
    red->tag = kRed;
    manager->willSendComment(red);
    EXPECT_EQ(shownNew(), (std::vector<std::string>{"c2"})) << "not the shown side";
    EXPECT_EQ(itemIds(manager->allData()[0]->newestData).front(), "up:红方新评论");
    EXPECT_EQ(itemIds(manager->allData()[1]->newestData).front(), "up:红方新评论");
    ASSERT_TRUE(runUntil([&] { return red->finishedCommentModel() != nullptr; }, 10));
    EXPECT_EQ(manager->totalCommentCount(), 11u) << "the server's comment_count";

    // Back to both sides: the finished upload is its comment now.
    manager->setCurrentGroup(0);
    EXPECT_EQ(shownNew(), (std::vector<std::string>{"posted-1", "c1", "c2", "c3"}));

    // A deleted comment goes from every group with the quotes of its answers.
    auto pooled = manager->pool()->commentModels;
    pooled.at("c3")->parent = pooled.at("c1");
    manager->didDeleteComment(pooled.at("c1"));
    for (const auto& data : manager->allData()) {
        for (const auto& id : itemIds(data->newestData)) EXPECT_NE(id, "c1");
    }
    EXPECT_FALSE(pooled.at("c3")->parent);
    EXPECT_FALSE(manager->pool()->commentModels.count("c1"));
}

TEST_F(ZUNCommentPKArticleDataManagerTest, ALikeInOneGroupIsOneRequestAndShowsInTheOthers) {
    ASSERT_TRUE(setNetworkReachable(true));
    server.answer("PUT", "/likes/comment/c1", Json{{"status", "ok"}});
    open();
    manager->setCurrentGroup(1);
    table->layout();
    ASSERT_EQ(shownNew(), (std::vector<std::string>{"c1", "c3"}));
    auto section = *table->controller->sectionWithName("New");
    auto cellAt = [&](NSInteger row) {
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
            table->controller->tableView()->cellForRowAtIndexPath(NSIndexPath{section, row}));
    };
    ASSERT_TRUE(cellAt(0));
    ASSERT_TRUE(PlatformTouchSimulator::tap(cellAt(0)->likeButton()));
    ASSERT_TRUE(server.waitForRequests(server.requestCount()));
    runUntilIdle();

    manager->setCurrentGroup(0);
    table->layout();
    ASSERT_EQ(shownNew(), (std::vector<std::string>{"c1", "c2", "c3"}));
    auto shown = cellAt(0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->likeButton()->liked());
    EXPECT_EQ(shown->likeButton()->count(), 1u) << "counted once across the groups";
    std::size_t likes = 0;
    for (const auto& request : server.requests()) likes += request.path == "/likes/comment/c1";
    EXPECT_EQ(likes, 1u);
}

}  // namespace

namespace {

// The group menu slides out of the title bar below the button, or above it
// when the table has too little room left below; it slides back and its
// container hides when the table scrolls or the keyboard shows.
TEST_F(ZUNCommentPKArticleDataManagerTest, TheMenuSlidesAndClosesOnScrollAndKeyboard) {
    open();
    const auto& container = manager->menuViewContainerView();
    ASSERT_TRUE(container && container->superview());
    EXPECT_TRUE(container->isHidden());
    EXPECT_TRUE(container->clipsToBounds());
    const CGFloat h = manager->menuHeight();
    const CGRect button = manager->button()->convertRect(manager->button()->bounds(), container->superview());

    struct Close {
        const char* name;
        std::function<void()> act;
    };
    const Close closes[] = {
        {"scrolling", [&] { table->controller->tableView()->setContentOffset(CGPointMake(0, 1)); }},
        {"the keyboard",
         [&] { NSNotificationCenter::defaultCenter()->postNotificationName(UIKeyboardWillShowNotification); }},
        {"the button", [&] { manager->button()->sendActionsForControlEvents(UIControlEventTouchUpInside); }},
    };
    for (const auto& close : closes) {
        SCOPED_TRACE(close.name);
        table->controller->tableView()->setContentOffset(CGPointZero);
        manager->button()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(manager->menuOpen());
        EXPECT_FALSE(manager->showMenuAtTop());
        EXPECT_FALSE(container->isHidden());
        EXPECT_EQ(container->frame().origin.y,
                  manager->button()->convertRect(manager->button()->bounds(), container->superview()).origin.y +
                      button.size.height);
        // Sliding down out of the bar: still above its place mid-way.
        advance(0.1);
        EXPECT_LT(manager->menuView()->layer()->presentationLayer()->frame().origin.y, 0);
        advance(0.2);
        runUntilIdle();
        EXPECT_EQ(manager->menuView()->frame(), CGRectMake(0, 0, manager->menuView()->frame().size.width, h));
        close.act();
        EXPECT_FALSE(manager->menuOpen());
        EXPECT_FALSE(container->isHidden()) << "hidden once slid away";
        advance(0.3);
        runUntilIdle();
        EXPECT_TRUE(container->isHidden());
        EXPECT_EQ(manager->menuView()->frame().origin.y, -h);
    }

    // Too little room below the button: the menu opens upward from above it.
    auto tableView = table->controller->tableView();
    tableView->setFrame(CGRectMake(0, 0, 375, button.size.height + h / 2));
    manager->openMenu();
    EXPECT_TRUE(manager->showMenuAtTop());
    const CGRect now = manager->button()->convertRect(manager->button()->bounds(), container->superview());
    EXPECT_EQ(container->frame().origin.y, now.origin.y - h);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(manager->menuView()->frame().origin.y, 0);
    manager->closeMenu();
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(manager->menuView()->frame().origin.y, h) << "slides back up";
}

}  // namespace

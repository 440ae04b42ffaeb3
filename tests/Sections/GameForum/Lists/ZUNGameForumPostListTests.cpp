#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeForumThreadRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTableViewCell.h"
#include "Sections/GameForum/Lists/ZUNGameForumFilteredPostListViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumMyPostListViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumNewestPostListViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/RichText/RichTextLabel.h"

namespace {

using PostList = ZUNGameForumPostListViewController;
using Newest = ZUNGameForumNewestPostListViewController;
using Filtered = ZUNGameForumFilteredPostListViewController;
using Mine = ZUNGameForumMyPostListViewController;
using Uploader = ZUNGameForumPostModelUploader;

const std::string kGame = "g 1";  // a space: the path must escape it

// Threads t<from>..t<to - 1>, latest first (t0 the latest).
std::vector<Json> threads(int from, int to, std::vector<std::string> tags = {}, int images = 0) {
    std::vector<Json> list;
    for (int i = from; i < to; ++i)
        list.push_back(
            FakeForumThreadRoutes::thread("t" + std::to_string(i), kGame, 1'700'000'000 - i * 60, tags, images));
    return list;
}

// What each row holds: a post id, or "pending:<title>".
std::vector<std::string> ids(const PostList& list) {
    std::vector<std::string> out;
    for (const auto& row : list.allData()) {
        if (auto post = row->postModel()) {
            out.push_back(post->identifier.value_or("?"));
        } else if (auto uploader = row->uploader()) {
            out.push_back("pending:" + uploader->title().value_or(""));
        }
    }
    return out;
}

void post(const char* name, const std::shared_ptr<NSObject>& sender, Json userInfo) {
    NSNotificationCenter::defaultCenter()->postNotificationName(name, sender, userInfo);
}

void tag(const std::string& postId, const std::string& tag, const std::shared_ptr<NSObject>& sender = nullptr) {
    post(ZUNGameForumPostModelTaggedNotificationName, sender,
         {{ZUNGameForumPostModelNotificationPostIdKey, postId}, {ZUNGameForumPostModelNotificationTagKey, tag}});
}

class ForumPostLists : public ApplicationServerTest {
protected:
    void TearDown() override {
        // Strict: every request went to a route the test installed, and each
        // was one the server takes.
        for (const auto& request : server.requests()) {
            if (request.path == "/shortcut/user-info/") continue;  // the profile manager's own refresh
            const bool known = request.path == FakeForumThreadRoutes::threadsPath(kGame) ||
                               request.path == FakeForumThreadRoutes::minePath;
            EXPECT_TRUE(known && request.accepted()) << request.method << " " << request.path;
        }
        EXPECT_EQ(routes.refused, 0);
        windows.clear();
        ApplicationServerTest::TearDown();
    }

    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> list) {
        auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        list->view()->layoutIfNeeded();
        windows.push_back(window);
        return list;
    }
    std::shared_ptr<Newest> newest() { return show(Newest::initWithGameId(kGame)); }

    static bool placeholderShown(const PostList& list) { return list.loadingView()->superview() != nullptr; }
    static unsigned footer(const PostList& list) { return zun_infiniteScrollingState(*list.tableView()); }
    static bool loaded(const PostList& list, std::size_t rows) {
        return list.allData().size() == rows && list.status() != ZUNGameForumPostListStatusLoading;
    }

    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", "我"}}));
    }
    static std::shared_ptr<Uploader> pending(const std::string& title, std::int64_t reward = 0) {
        return Uploader::uploaderWithGameId(kGame, title, "正文", "me", std::nullopt, reward, -1);
    }

    FakeForumThreadRoutes routes{server};
    std::vector<std::shared_ptr<UIWindow>> windows;
};

TEST_F(ForumPostLists, TheNewestListPagesByTheSpanAndAPageRepeatingAListedPostAddsNoRow) {
    // The second page starts with t9 again (a post that moved down meanwhile).
    auto items = threads(0, 10);
    items.push_back(items[9]);
    auto more = threads(10, 13);
    items.insert(items.end(), more.begin(), more.end());
    routes.serveThreads(kGame, "", items);

    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 10); }));
    EXPECT_EQ(list->start(), 10);
    EXPECT_FALSE(placeholderShown(*list));
    EXPECT_EQ(footer(*list), ZUNInfiniteScrollingView::Normal);

    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] {
        return routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).size() == 2 && list->allData().size() == 13;
    }));
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10",
                                                    "t11", "t12"}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 13);
    EXPECT_EQ(list->start(), 20);  // the span, not the posts received

    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusReachEnd; }));
    EXPECT_EQ(footer(*list), ZUNInfiniteScrollingView::NoMoreData);
    EXPECT_EQ(list->allData().size(), 13u);
    using Asked = FakeForumThreadRoutes::Asked;
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)),
              (std::vector<Asked>{{"", 0, 10}, {"", 10, 10}, {"", 20, 10}}));
}

TEST_F(ForumPostLists, AFilteredListStartsAfterThePostsItReceivedAndKeepsItsRowsOnAnEmptyRefresh) {
    routes.serveThreads(kGame, "featured", threads(0, 7, {"featured"}));
    auto newestList = Newest::initWithGameId(kGame);
    auto list = show(Filtered::initWithGameId(kGame, "featured", {}, newestList));
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 7); }));
    EXPECT_EQ(list->start(), 7);

    routes.serveThreads(kGame, "featured", {});
    list->refreshData();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusReachEnd; }));
    EXPECT_EQ(list->allData().size(), 7u);
    EXPECT_EQ(list->start(), 7);
    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).size() == 3; }));
    using Asked = FakeForumThreadRoutes::Asked;
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).back(), (Asked{"featured", 7, 10}));
}

TEST_F(ForumPostLists, AnEmptyFirstPageShowsTheListsEmptyTitleAndTheFootersEnd) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<PostList>()> make;
        const char* title;
    };
    routes.serveThreads(kGame, "", {});
    routes.serveMine({});
    const Case cases[] = {
        {"newest", [this] { return std::static_pointer_cast<PostList>(newest()); }, "还没有内容哦，\n赶紧发一个"},
        {"own posts", [this] { return std::static_pointer_cast<PostList>(show(Mine::init())); },
         "还没有内容呢，\n要不去其它页瞧瞧？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = c.make();
        ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusReachEnd; }));
        EXPECT_TRUE(placeholderShown(*list));
        EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);
        EXPECT_EQ(list->loadingView()->titleLabel()->text(), c.title);
        EXPECT_EQ(footer(*list), ZUNInfiniteScrollingView::NoMoreData);
    }
}

// A failed first page is told once: the placeholder's failure, in front of
// the table, whose retry asks for the first page again; the footer stays
// out. A failed later page is the footer's, under the rows.
TEST_F(ForumPostLists, AFailedFirstPageIsToldOnceByThePlaceholderWhoseRetryAsksForItAgain) {
    std::atomic<bool> firstFails{true};
    const auto firstPage = threads(0, 10);
    server.answer("GET", FakeForumThreadRoutes::threadsPath(kGame), [&](const FakeApplicationRequest& request) {
        const bool first = request.queryItem("start") == "0";
        if (!first || firstFails) return Json{{"status", "server busy"}};
        return Json{{"status", "ok"}, {"threads", firstPage}};
    });
    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusFailed; }));
    EXPECT_TRUE(placeholderShown(*list));
    EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_NE(footer(*list), ZUNInfiniteScrollingView::Failed);
    // A finger on the placeholder's retry reaches it, not the table.
    const auto window = list->view()->window();
    const auto retry = list->loadingView()->button();
    const CGRect frame = retry->convertRect(retry->bounds(), window);
    const auto hit = window->hitTest(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)), nullptr);
    ASSERT_TRUE(hit);
    bool onRetry = false;
    for (auto v = hit; v; v = v->superview()) onRetry = onRetry || v == retry;
    EXPECT_TRUE(onRetry) << PlatformClassName(typeid(*hit));

    firstFails = false;
    retry->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 10); }));
    using Asked = FakeForumThreadRoutes::Asked;
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)), (std::vector<Asked>{{"", 0, 10}, {"", 0, 10}}));
    EXPECT_FALSE(placeholderShown(*list) && list->loadingView()->status() == ZUNLoadingView::Failed);

    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusFailed; }));
    EXPECT_EQ(footer(*list), ZUNInfiniteScrollingView::Failed);
    EXPECT_EQ(list->allData().size(), 10u);
}

TEST_F(ForumPostLists, ATopTagMovesTheRowToTheEndOfThePinnedBlockOnlyInCollapsingLists) {
    auto items = threads(0, 2, {"top"});
    const auto rest = threads(2, 6);
    items.insert(items.end(), rest.begin(), rest.end());
    routes.serveThreads(kGame, "", items);
    routes.serveThreads(kGame, "featured", items);
    auto collapsing = newest();
    auto plain = show(Filtered::initWithGameId(kGame, "featured", {}, collapsing));
    ASSERT_TRUE(runUntil([&] { return loaded(*collapsing, 6) && loaded(*plain, 6); }));
    EXPECT_EQ(collapsing->topPostStyleCount(), 2);
    EXPECT_EQ(plain->topPostStyleCount(), 0);

    tag("t4", "top");
    runUntilIdle();
    EXPECT_EQ(ids(*collapsing), (std::vector<std::string>{"t0", "t1", "t4", "t2", "t3", "t5"}));
    EXPECT_EQ(collapsing->topPostStyleCount(), 3);
    EXPECT_EQ(collapsing->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(ids(*plain), (std::vector<std::string>{"t0", "t1", "t2", "t3", "t4", "t5"}));
    EXPECT_TRUE(plain->postModelsFromId("t4").front()->isTop());
}

TEST_F(ForumPostLists, AListIgnoresATaggedNoticeItPostedItself) {
    routes.serveThreads(kGame, "", threads(0, 3));
    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 3); }));

    tag("t1", "block", list);
    runUntilIdle();
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"t0", "t1", "t2"}));
    EXPECT_FALSE(list->postModelsFromId("t1").front()->hasTag("block"));

    tag("t1", "block");  // from anyone else: the blocked post leaves
    runUntilIdle();
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"t0", "t2"}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(ForumPostLists, APublishedPendingPostLandsAfterTheLastPendingRowAndTheRewardListTakesItIn) {
    logIn("me");
    auto pinned = threads(0, 2, {"top"});
    routes.serveThreads(kGame, "", pinned);
    // The reward list holds an older and a newer rewarding post than the new one.
    auto rewarding = threads(10, 12, {"reward_flower"});
    rewarding[0]["time"] = 1'800'000'000;
    routes.serveThreads(kGame, "reward", rewarding);
    routes.serveThreads(kGame, "featured", threads(20, 21, {"featured"}));
    auto published = FakeForumThreadRoutes::thread("new", kGame, 1'750'000'000, {"reward_flower"});
    published["reward_flower_count"] = 5;
    routes.acceptPosts(kGame, published);

    auto list = newest();
    auto reward = show(Filtered::initWithGameId(kGame, "reward", {"reward_flower"}, list));
    auto featured = show(Filtered::initWithGameId(kGame, "featured", {}, list));
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 2) && loaded(*reward, 2) && loaded(*featured, 1); }));

    auto first = pending("一", 5);
    auto second = pending("二");
    list->commitPostModelUploaders({first, second});
    list->commitPostModelUploaders({first});  // already listed: nothing more
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"t0", "t1", "pending:一", "pending:二"}));
    EXPECT_TRUE(first->shouldReportKnownFailure);

    first->upload();
    ASSERT_TRUE(runUntil([&] { return first->finishedModel() != nullptr; }));
    advance(1);  // the row's success animation
    runUntilIdle();
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"t0", "t1", "pending:二", "new"}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(ids(*reward), (std::vector<std::string>{"t10", "new", "t11"}));
    EXPECT_EQ(ids(*featured), (std::vector<std::string>{"t20"}));
}

TEST_F(ForumPostLists, DeletingTheLastRowReloadsANormalListButNotOneThatReachedItsEnd) {
    routes.serveThreads(kGame, "", threads(0, 1));
    const auto deleted = [](const std::string& id) {
        post(ZUNGameForumPostModelDeletedNotificationName, nullptr, {{ZUNGameForumPostModelNotificationPostIdKey, id}});
    };
    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 1); }));
    deleted("t0");
    EXPECT_TRUE(list->allData().empty());
    EXPECT_EQ(list->status(), ZUNGameForumPostListStatusLoading);
    EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Loading);
    runUntilIdle();
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).size(), 1u);
    advance(0.5);
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 1); }));
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).size(), 2u);

    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusReachEnd; }));
    deleted("t0");
    EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(routes.asked(FakeForumThreadRoutes::threadsPath(kGame)).size(), 3u);
}

TEST_F(ForumPostLists, NoticesKeepCountsAndRewardsCurrent) {
    auto items = threads(0, 2, {"reward_flower"});
    items[1]["reward_flower_count"] = 3;
    items[1]["reward_type"] = nullptr;
    routes.serveThreads(kGame, "", items);
    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 2); }));
    const auto t1 = list->postModelsFromId("t1").front();
    ASSERT_TRUE(t1->isRewarding());

    post(ZUNGameForumPostModelLikedNotificationName, nullptr,
         {{ZUNGameForumPostModelNotificationPostIdKey, "t1"}, {ZUNGameForumPostModelNotificationLikeCountKey, 9}});
    post(ZUNGameForumPostModelCommentedNotificationName, nullptr,
         {{ZUNGameForumPostModelNotificationPostIdKey, "t1"}, {ZUNGameForumPostModelNotificationCommentCountKey, 4}});
    EXPECT_EQ(t1->likeCount, 9);
    EXPECT_EQ(t1->commentCount, 4);
    post(
        ZUNGameForumPostModelAcceptedCommentChangedNotificationName, nullptr,
        {{ZUNGameForumPostModelNotificationPostIdKey, "t1"}, {ZUNGameForumPostModelNotificationRewardTypeKey, "user"}});
    EXPECT_EQ(t1->rewardType, ZUNGameForumPostRewardTypeUser);
    EXPECT_FALSE(t1->isRewarding());
    // A notice without its count changes nothing.
    post(ZUNGameForumPostModelLikedNotificationName, nullptr, {{ZUNGameForumPostModelNotificationPostIdKey, "t1"}});
    EXPECT_EQ(t1->likeCount, 9);
}

TEST_F(ForumPostLists, PendingRowsNeitherHighlightNorPeekAndOnlyAnImageOfAPostPeeks) {
    auto items = threads(0, 1, {"top"});
    auto withImages = threads(1, 2, {}, 2);
    items.insert(items.end(), withImages.begin(), withImages.end());
    routes.serveThreads(kGame, "", items);
    auto list = newest();
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 2); }));
    list->commitPostModelUploaders({pending("待发")});
    list->tableView()->setContentOffset(CGPointZero);
    list->tableView()->layoutIfNeeded();
    ASSERT_EQ(ids(*list), (std::vector<std::string>{"t0", "pending:待发", "t1"}));
    auto& table = *list->tableView();
    EXPECT_FALSE(list->shouldHighlightRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
    EXPECT_TRUE(list->shouldHighlightRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0)));

    auto context = std::make_shared<UIViewControllerPreviewing>(list, list->tableView());
    const CGRect pinned = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    const CGRect post = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    auto cell = std::dynamic_pointer_cast<ZUNGameForumPostTableViewCell>(
        table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(cell);
    const CGRect secondImage = cell->imageViews()[1]->frame();
    const CGRect title = cell->titleLabel()->frame();
    EXPECT_FALSE(list->previewingContextViewControllerForLocation(context, CGPointMake(20, CGRectGetMidY(pinned))));
    EXPECT_FALSE(list->previewingContextViewControllerForLocation(
        context, CGPointMake(CGRectGetMidX(title), post.origin.y + CGRectGetMidY(title))));
    auto browser =
        std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(list->previewingContextViewControllerForLocation(
            context, CGPointMake(CGRectGetMidX(secondImage), post.origin.y + CGRectGetMidY(secondImage))));
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->startIndex(), 1);
    EXPECT_EQ(browser->photos().size(), 2u);
}

TEST_F(ForumPostLists, TheOwnPostsEntryOpensAListThatCannotBePulledToRefresh) {
    Mine::registerScreen();
    routes.serveMine(threads(0, 3, {"top"}));
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "my-forum-thread"}});
    auto list = std::dynamic_pointer_cast<Mine>(screen);
    ASSERT_TRUE(list);
    show(list);
    ASSERT_TRUE(runUntil([&] { return loaded(*list, 3); }));
    EXPECT_EQ(list->start(), 3);
    EXPECT_FALSE(zun_pullToRefreshEnabled(*list->tableView()));
    EXPECT_EQ(list->topPostStyleCount(), 0);  // pinned posts are ordinary rows here
    list->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return list->status() == ZUNGameForumPostListStatusReachEnd; }));
    EXPECT_EQ(fakeRoutePagesAsked(server, FakeForumThreadRoutes::minePath),
              (std::vector<std::pair<int, int>>{{0, 10}, {3, 10}}));
}

}  // namespace

// The gift packs and the bookmarks of the mine tab, page by page against the
// strict list routes, with their placeholders, the code copy, the detail page
// and the removal of bookmarks here and elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArticleRowFrames.h"
#include "FakeApplicationServer.h"
#include "FakeMySpaceListRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/MySpace/Bookmarks/ZUNMyBookmarksViewController.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftModel.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewCell.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewController.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Gifts = ZUNMyGiftsTableViewController;
using Bookmarks = ZUNMyBookmarksViewController;

std::vector<Json> gifts(int count) {
    std::vector<Json> list;
    for (int i = 0; i < count; ++i)
        list.push_back(FakeMySpaceListRoutes::gift("g" + std::to_string(i), "礼包" + std::to_string(i),
                                                   "KEY-" + std::to_string(i)));
    return list;
}

std::vector<Json> bookmarks(int count) {
    std::vector<Json> list;
    for (int i = 0; i < count; ++i)
        list.push_back(FakeMySpaceListRoutes::bookmark("b" + std::to_string(i), "收藏" + std::to_string(i)));
    return list;
}

TEST(MyGiftModel, KeysMapAndStrayKindsCountAsMissing) {
    auto models = ZUNMyGiftModel::modelsFromJSONArray(Json::array({{{"_id", "g1"},
                                                                    {"title", "新手礼包"},
                                                                    {"act_key", "AB-12"},
                                                                    {"image", "http://127.0.0.1:9/g.png"},
                                                                    {"timestamp", 1700000000.5}},
                                                                   {{"_id", 7}, {"title", nullptr}},
                                                                   "not an object"}));
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->identify, "g1");
    EXPECT_EQ(models[0]->title, "新手礼包");
    EXPECT_EQ(models[0]->key, "AB-12");
    ASSERT_TRUE(models[0]->imageURL);
    EXPECT_EQ(models[0]->imageURL->absoluteString(), "http://127.0.0.1:9/g.png");
    EXPECT_DOUBLE_EQ(models[0]->timestamp, 1700000000.5);
    EXPECT_FALSE(models[1]->identify);
    EXPECT_FALSE(models[1]->title);
    EXPECT_TRUE(ZUNMyGiftModel::modelsFromJSONArray(Json::object()).empty());
}

class MyLists : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        Gifts::registerScreen();
        Bookmarks::registerScreen();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d-me", "t-me"));
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        ApplicationServerTest::TearDown();
    }
    template <typename T>
    std::shared_ptr<T> open(const char* type) {
        auto screen = std::dynamic_pointer_cast<T>(
            ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", type}, {"title", "标题"}}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        navigation = UINavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        runUntilIdle();
        return screen;
    }
    std::vector<std::pair<int, int>> pages(const std::string& path) const { return fakeRoutePagesAsked(server, path); }

    FakeMySpaceListRoutes routes{server};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

// MARK: Gift packs

TEST_F(MyLists, GiftPacksComePageByPageUntilAShortPage) {
    struct Case {
        const char* name;
        int total;
        std::vector<std::pair<int, int>> asked;  // after the first page and one more scroll to the bottom
        std::size_t shownAfter;
        unsigned footerAfter;
    };
    const Case cases[] = {
        // A full first page leaves the footer ready; a page of 4 ends the list.
        {"14 packs", 14, {{0, 10}, {10, 10}}, 14, ZUNInfiniteScrollingView::NoMoreData},
        // A short first page leaves the footer as it was: the next scroll asks
        // from 3, gets nothing and ends the list.
        {"3 packs", 3, {{0, 10}, {3, 10}}, 3, ZUNInfiniteScrollingView::NoMoreData},
        // Exactly two pages: the second full page keeps the footer ready.
        {"20 packs", 20, {{0, 10}, {10, 10}}, 20, ZUNInfiniteScrollingView::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requestCount();
        routes.setGifts(gifts(c.total));
        auto screen = open<Gifts>("my_gift");
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "标题");
        ASSERT_TRUE(runUntil([&] { return !screen->gifts().empty(); }));
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), std::min(c.total, 10));
        EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());
        EXPECT_FALSE(screen->loadingView()->superview());
        zun_triggerInfiniteScrolling(*screen->tableView());
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == before + 2; }));
        ASSERT_TRUE(runUntil([&] {
            const unsigned state = zun_infiniteScrollingState(*screen->tableView());
            return state != ZUNInfiniteScrollingView::Triggered && state != ZUNInfiniteScrollingView::Loading;
        }));
        EXPECT_EQ(screen->gifts().size(), c.shownAfter);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.shownAfter));
        EXPECT_EQ(zun_infiniteScrollingState(*screen->tableView()), c.footerAfter);
        auto asked = pages("/gifts/mine/");
        asked.erase(asked.begin(), asked.end() - 2);
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(MyLists, AnEmptyOrFailedFirstGiftPageShowsThePlaceholderAndATapAsksAgain) {
    routes.setGifts({});
    auto screen = open<Gifts>("my_gift");
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(screen->loadingView()->titleLabel()->text(), "还没有内容呢，");
    EXPECT_TRUE(screen->loadingView()->buttonHidden());
    EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());

    server.setFailure("GET", "/gifts/mine/", FakeApplicationServer::Failure::ServerErrorHTML);
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());

    server.setFailure("GET", "/gifts/mine/", FakeApplicationServer::Failure::None);
    routes.setGifts(gifts(2));
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(runUntil([&] { return screen->gifts().size() == 2; }));
    EXPECT_FALSE(screen->loadingView()->superview());
}

TEST_F(MyLists, AFailedLaterGiftPageFailsTheFooterAndTheNextScrollAsksTheSameStart) {
    routes.setGifts(gifts(12));
    auto screen = open<Gifts>("my_gift");
    ASSERT_TRUE(runUntil([&] { return screen->gifts().size() == 10; }));
    server.setFailure("GET", "/gifts/mine/", FakeApplicationServer::Failure::DropConnection);
    zun_triggerInfiniteScrolling(*screen->tableView());
    ASSERT_TRUE(
        runUntil([&] { return zun_infiniteScrollingState(*screen->tableView()) == ZUNInfiniteScrollingView::Failed; }));
    EXPECT_EQ(screen->gifts().size(), 10u);
    server.setFailure("GET", "/gifts/mine/", FakeApplicationServer::Failure::None);
    zun_triggerInfiniteScrolling(*screen->tableView());
    ASSERT_TRUE(runUntil([&] { return screen->gifts().size() == 12; }));
    const auto asked = pages("/gifts/mine/");
    EXPECT_EQ(asked.back(), (std::pair<int, int>{10, 10}));
}

TEST_F(MyLists, TheCopyButtonCopiesExactlyTheCodeAndARowOpensItsDetailTemplate) {
    routes.setGifts({FakeMySpaceListRoutes::gift("p-77", "周年礼包", "ZX9-Q2-7")});
    auto screen = open<Gifts>("my_gift");
    ASSERT_TRUE(runUntil([&] { return screen->gifts().size() == 1; }));
    auto cell = std::dynamic_pointer_cast<ZUNMyGiftsTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "周年礼包");
    EXPECT_EQ(cell->descriptionLabel()->text(), "ZX9-Q2-7");
    UIPasteboard::generalPasteboard()->setString(std::string("before"));
    cell->downloadOrOpenButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "ZX9-Q2-7");
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Success);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "复制成功");

    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    runUntilIdle();
    auto page = std::dynamic_pointer_cast<ZUNWebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "礼包详情");
    EXPECT_EQ(page->dataForSetup(), (Json{{"gift_id", "p-77"}}));
    EXPECT_EQ(page->url(), "html://html/ps/html/gift_detail.html");
}

// MARK: Bookmarks

TEST_F(MyLists, BookmarksComePageByPageWithoutTheVisitedLook) {
    routes.setBookmarks(bookmarks(13));
    auto screen = open<Bookmarks>("my_bookmark");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "标题");
    ASSERT_TRUE(runUntil([&] { return screen->cellManager() && screen->cellManager()->datasource().size() == 10; }));
    EXPECT_FALSE(screen->cellManager()->needTagVisited());
    zun_triggerInfiniteScrolling(*screen->tableView());
    ASSERT_TRUE(runUntil([&] { return screen->cellManager()->datasource().size() == 13; }));
    ASSERT_TRUE(runUntil(
        [&] { return zun_infiniteScrollingState(*screen->tableView()) == ZUNInfiniteScrollingView::NoMoreData; }));
    EXPECT_EQ(pages("/bookmarks/"), (std::vector<std::pair<int, int>>{{0, 10}, {10, 10}}));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(MyLists, BookmarkRowsAreAsTallAsTheirArticles) {
    routes.setBookmarks(bookmarks(3));
    auto screen = open<Bookmarks>("my_bookmark");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return screen->cellManager() && screen->cellManager()->datasource().size() == 3; }));
    expectArticleRowsAsTallAsTheirArticles(*screen);
}

TEST_F(MyLists, AnEmptyBookmarkListOffersTheDiscoveryTab) {
    routes.setBookmarks({});
    auto tabs = std::make_shared<UITabBarController>();
    auto screen = std::make_shared<Bookmarks>();
    auto root = std::make_shared<UIViewController>();
    navigation = UINavigationController::initWithRootViewController(root);
    tabs->setViewControllers({navigation, std::make_shared<UIViewController>()});
    window->setRootViewController(tabs);
    navigation->pushViewController(screen, false);
    runUntilIdle();
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(screen->loadingView()->titleLabel()->text(), "还没任何收藏哦");
    EXPECT_FALSE(screen->loadingView()->buttonHidden());
    EXPECT_EQ(screen->loadingView()->button()->titleForState(UIControlStateNormal), "发现有趣内容");
    screen->loadingViewClickButton(*screen->loadingView(), *screen->loadingView()->button());
    runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(MyLists, ASwipeRemovesTheBookmarkOnceTheServerAgrees) {
    struct Case {
        const char* name;
        std::vector<Json> items;
        std::size_t failures;
        std::size_t rowsAfter;
        const char* hud;
        bool emptyAfter;
        std::size_t deletesSent;
        bool buttonStays;
    };
    Json noType = FakeMySpaceListRoutes::bookmark("b9", "无类型");
    noType.erase("type");
    const Case cases[] = {
        {"the only row", bookmarks(1), 0, 0, nullptr, true, 1, false},
        // The row reloaded, its delete button closed.
        {"refused by the server", bookmarks(2), 1, 2, "删除失败", false, 1, false},
        {"an item without a type", {noType}, 0, 1, "删除失败", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNProgressHUD::dismiss();
        routes.setBookmarks(c.items);
        routes.failNextDeletes(c.failures);
        auto screen = open<Bookmarks>("my_bookmark");
        ASSERT_TRUE(runUntil([&] { return screen->cellManager()->datasource().size() == c.items.size(); }));
        const auto deletesBefore = server.requests().size();
        auto table = screen->tableView();
        // A finger swipes the first row to the left and presses its button.
        window->layoutIfNeeded();
        auto row = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(row);
        const CGRect frame = row->convertRect(row->bounds(), window);
        const CGFloat y = CGRectGetMidY(frame);
        PlatformTouchSimulator finger(window);
        finger.down(CGPointMake(CGRectGetMaxX(frame) - 40, y));
        for (int step = 1; step <= 5; ++step) finger.move(CGPointMake(CGRectGetMaxX(frame) - 40 - 30 * step, y));
        finger.up();
        auto button = row->platformDeleteConfirmationButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentTitle(), "删除");
        ASSERT_TRUE(PlatformTouchSimulator::tap(button));
        ASSERT_TRUE(runUntil([&] {
            return c.hud ? ZUNProgressHUD::currentStatus() == c.hud
                         : screen->cellManager()->datasource().size() == c.rowsAfter;
        }));
        runUntilIdle();
        EXPECT_EQ(screen->cellManager()->datasource().size(), c.rowsAfter);
        EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<NSInteger>(c.rowsAfter));
        EXPECT_EQ(screen->loadingView()->status() == ZUNLoadingView::Empty, c.emptyAfter);
        std::size_t deletes = 0;
        const auto all = server.requests();
        for (std::size_t i = deletesBefore; i < all.size(); ++i) deletes += all[i].method == "DELETE";
        EXPECT_EQ(deletes, c.deletesSent);
        EXPECT_EQ(table->platformRowShowingDeleteButton().has_value(), c.buttonStays);
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(MyLists, BookmarksRemovedElsewhereLeaveWhenTheListShowsAgain) {
    struct Change {
        const char* target;
        int action;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"one removed", {{"b1", 0}}, {"b0", "b2", "b3"}},
        {"removed, then bookmarked again", {{"b1", 0}, {"b1", 1}}, {"b0", "b1", "b2", "b3"}},
        {"an id not in the list", {{"zz", 0}}, {"b0", "b1", "b2", "b3"}},
        {"two removed before coming back", {{"b0", 0}, {"b3", 0}}, {"b1", "b2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.setBookmarks(bookmarks(4));
        auto screen = open<Bookmarks>("my_bookmark");
        ASSERT_TRUE(runUntil([&] { return screen->cellManager()->datasource().size() == 4; }));
        navigation->pushViewController(std::make_shared<UIViewController>(), false);
        runUntilIdle();
        for (const Change& change : c.changes) {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNBookmarkDidChangeNotification, nullptr,
                Json{{"ZUNBookmarkIdentify", change.target}, {"ZUNBookmarkAction", change.action}});
        }
        EXPECT_EQ(screen->cellManager()->datasource().size(), 4u);  // nothing leaves before
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
        std::vector<std::string> left;
        for (const auto& item : screen->cellManager()->datasource()) left.push_back(item->target.value_or(""));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.left.size()));
    }
}

}  // namespace

/*
 * Drives the positions list screen against a fake server and checks both the requests it sends and
 * what it then shows. The fixture puts up the window, points AppInfo at the server's host and
 * routes the session; a test then routes "position/list" before it calls open(), because showing
 * the list already asks for page one. From there the tests act through taps, the footer or the
 * pull-down and compare request fields, rows and counters. Answers arrive apart from the test's
 * own flow, so results are awaited with runUntil or settle instead of being read at once.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentServer.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"

namespace {

// Builds the session reply that feeds the filter columns. An entry of positionTypes belongs to the
// type whose key equals its parentValue, so 原画 with "10" falls under 美术. The default argument
// leaves the version key out altogether; it is not sent as null.
Json sessionData(Json version = Json()) {
    Json data = {
        {"types", {{"10", "美术"}, {"20", "程序"}}},
        {"positionTypes",
         {{"a", {{"id", 101}, {"name", "原画"}, {"parentValue", "10"}}},
          {"b", {{"id", 201}, {"name", "客户端"}, {"parentValue", "20"}}}}},
        {"recruitType", {{"0", "校园招聘"}, {"1", "社会招聘"}}},
        {"campusPositionType", {{"5", "技术"}}},
        {"citys", {{"1", "上海"}, {"2", "杭州"}}},
    };
    if (!version.is_null()) data["version"] = version;
    return data;
}

// A page of positions named "<tag> <n>".
Json page(const std::string& tag, int count, int number, int total) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"name", tag + " " + std::to_string(i)},
                        {"code", tag + std::to_string(i)},
                        {"typeName", "美术"},
                        {"deptNames", "工作室"},
                        {"delivered", i == 0},
                        {"citys", Json::array({{{"id", 1}, {"name", "上海"}}, {{"id", 2}, {"name", "杭州"}}})}});
    }
    // pageTotal counts pages, not positions: in the paging test 25 positions come in two replies
    // that both say 2. pageSize stays 20 however many items the list holds.
    return FakeRecruitmentServer::ok(
        {{"list", list}, {"page", {{"pageSize", 20}, {"pageNumber", number}, {"pageTotal", total}}}});
}

// The server is a member, so each test starts with its own routes and call log. list and
// navigation stay null until open() has run, and choose() depends on both the list and its menu
// being there.
class RecruitmentPositionsListTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        // Host and passport must be set before open(), since the first request already goes to
        // this host and carries the passport as its account.
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        server.route("getSession", FakeRecruitmentServer::ok(sessionData()));
    }
    void TearDown() override {
        // A non-empty rejection list fails whichever test is running, even one whose own checks
        // all passed.
        EXPECT_TRUE(server.rejections().empty());
        PlatformTest::TearDown();
    }
    // The list on a navigation stack, loaded, with its first page answered.
    void open() {
        list = std::make_shared<ZPPostsListViewController>();
        navigation = UINavigationController::initWithRootViewController(list);
        app->mainWindow->setRootViewController(navigation);
        // The first list request goes out around here, but its answer may still be outstanding
        // when open() returns; one test holds it back on purpose. Tests therefore wait for the
        // calls or rows they need.
        advance(1);
        app->mainWindow->layoutIfNeeded();
    }
    std::vector<FakeRecruitmentServer::Call> listCalls() const {
        std::vector<FakeRecruitmentServer::Call> calls;
        for (const auto& call : server.calls()) {
            // Other operations go to the same server, so counts and indexes would be off without
            // this filter. The recorded order is kept, which lets front() stand for the first
            // request and back() for the latest.
            if (call.operation == "position/list") calls.push_back(call);
        }
        return calls;
    }
    bool waitForListCalls(size_t count) {
        // Reaching the count is not enough: settling afterwards gives a surplus request the chance
        // to show up before the caller looks at the calls.
        return runUntil([&] { return listCalls().size() >= count; }) && settle([] { return true; });
    }
    // A tap on a column, then on the row (or the item) of its list.
    void choose(long column, const std::vector<long>& rows) {
        // A failed ASSERT leaves only choose(), not the test that called it, so the caller's own
        // checks still run afterwards.
        ASSERT_TRUE(PlatformTouchSimulator::tap(list->menu()->columnButtons().at(static_cast<size_t>(column))));
        runUntilIdle();
        for (long row : rows) {
            // The list is fetched again for each row because a category tap leads on to a second
            // choice: {2, 1} taps 程序 and then 客户端. The layout pass comes first so that the cell
            // exists when it is asked for.
            const auto menuList = list->menu()->listView();
            menuList->layoutIfNeeded();
            auto cell = menuList->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
            ASSERT_TRUE(cell) << row;
            ASSERT_TRUE(PlatformTouchSimulator::tap(cell));
            runUntilIdle();
        }
    }
    std::string field(const FakeRecruitmentServer::Call& call, const char* name) const {
        return call.field(name).value_or("<none>");
    }

    FakeRecruitmentServer server;
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<ZPPostsListViewController> list;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(RecruitmentPositionsListTest, FirstPageSendsThePlaceholdersAsEmptyFieldsAndPagesOnWithTheFooter) {
    // The reply follows the requested page: 20 positions for "1", otherwise the last page with 5.
    server.route("position/list", [](const FakeRecruitmentServer::Call& call) {
        return call.field("pageNumber") == "1" ? page("p1", 20, 1, 2) : page("p2", 5, 2, 2);
    });
    open();
    ASSERT_TRUE(waitForListCalls(1));
    const auto first = listCalls().front();
    const std::pair<const char*, const char*> expected[] = {
        {"cityStr", ""},       {"categoryStr", ""}, {"typeStr", ""},    {"searchStr", ""},
        {"positionType", "1"}, {"pageSize", "20"},  {"pageNumber", "1"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(field(first, name), value) << name;
    EXPECT_EQ(first.identity.account, "玩家甲");
    ASSERT_TRUE(runUntil([&] { return list->postsArray().size() == 20; }));
    // While pages remain, the counter holds the page to ask for next, so it reads 2 after page 1
    // of 2.
    EXPECT_EQ(list->pageNumber(), 2);
    EXPECT_EQ(list->pageTotal(), 2);
    EXPECT_TRUE(list->footerShown());
    EXPECT_TRUE(list->noDataTips()->isHidden());
    EXPECT_EQ(list->menu()->columnButtons()[0]->currentTitle(), "社会招聘");

    auto table = list->postsListTableView();
    table->layoutIfNeeded();
    auto row =
        std::dynamic_pointer_cast<PositionListCell2>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->infoLab->text(), "美术 工作室 上海|杭州");
    EXPECT_FALSE(row->appliedLab->isHidden());
    // Row 0 is the one position that page() marks as delivered. Its applied label makes it 116
    // high, while the undelivered row 1 stays at 93.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 116);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).size.height, 93);

    list->refreshFooter();
    ASSERT_TRUE(waitForListCalls(2));
    EXPECT_EQ(field(listCalls()[1], "pageNumber"), "2");
    // The second page is added to the first and does not replace it: 20 + 5 = 25.
    ASSERT_TRUE(runUntil([&] { return list->postsArray().size() == 25; }));
    EXPECT_EQ(list->pageNumber(), 2) << "the last page leaves the counter";
    EXPECT_TRUE(list->footerShown()) << "the footer goes one second later";
    advance(1);
    EXPECT_FALSE(list->footerShown());
}

TEST_F(RecruitmentPositionsListTest, EmptyReplyShowsThePlaceholderWithoutFooter) {
    // The page object holds only pageTotal, so this also covers a reply without pageSize and
    // pageNumber.
    server.route("position/list", FakeRecruitmentServer::ok({{"list", Json::array()}, {"page", {{"pageTotal", 0}}}}));
    open();
    ASSERT_TRUE(waitForListCalls(1));
    ASSERT_TRUE(runUntil([&] { return !list->noDataTips()->isHidden(); }));
    EXPECT_FALSE(list->footerShown());
    EXPECT_EQ(list->pageTotal(), 0);
}

TEST_F(RecruitmentPositionsListTest, FilterChoicesReloadOnlyWhenTheyChangeSomething) {
    server.route("position/list", [](const FakeRecruitmentServer::Call&) { return page("p", 3, 1, 1); });
    open();
    ASSERT_TRUE(waitForListCalls(1));
    // One filter choice: column and rows are the taps for choose(), and the last three members are
    // the fields expected in the request that follows. They are not read when sends is false,
    // hence the empty strings there.
    struct Step {
        const char* name;
        long column;
        std::vector<long> rows;
        bool sends;
        const char* city;
        const char* category;
        const char* type;
    };
    // Social categories: 职位类别 (placeholder), 美术 [不限, 原画], 程序 [不限, 客户端].
    const Step steps[] = {
        {"the work place already chosen", 1, {0}, false, "", "", ""},
        {"another work place", 1, {1}, true, "上海", "", ""},
        {"不限 under 美术", 2, {1, 0}, true, "上海", "美术", ""},
        {"不限 under 程序 after 不限 under 美术", 2, {2, 0}, true, "上海", "程序", ""},
        {"客户端", 2, {2, 1}, true, "上海", "程序", "客户端"},
        {"客户端 again", 2, {2, 1}, false, "", "", ""},
        {"the category placeholder", 2, {0}, true, "上海", "", ""},
        {"the category placeholder again", 2, {0}, false, "", "", ""},
    };
    // The steps share one list, so each starts from what the earlier ones chose: 上海 from the
    // second step is still sent with the later categories. Moving a step changes the fields
    // expected after it.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t before = listCalls().size();
        choose(step.column, step.rows);
        // This matters most for the steps that send nothing, since an unwanted request needs time
        // to arrive before the calls are counted.
        ASSERT_TRUE(settle([] { return true; }));
        const auto calls = listCalls();
        ASSERT_EQ(calls.size(), before + (step.sends ? 1 : 0));
        if (!step.sends) continue;
        EXPECT_EQ(field(calls.back(), "cityStr"), step.city);
        EXPECT_EQ(field(calls.back(), "categoryStr"), step.category);
        EXPECT_EQ(field(calls.back(), "typeStr"), step.type);
        EXPECT_EQ(field(calls.back(), "pageNumber"), "1");
    }
}

TEST_F(RecruitmentPositionsListTest, ALateOlderAnswerIsDropped) {
    // The mutex guards release and served, which the route handler and the test body share. The
    // handler holds them by reference, so it must be done before they go out of scope.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int served = 0;
    server.route("position/list", [&](const FakeRecruitmentServer::Call&) {
        std::unique_lock lock(mutex);
        if (++served == 1) {
            // wait() gives up the mutex while it sleeps, so the second request can enter, raise
            // served to 2 and be answered with "new" while the first is still held.
            released.wait(lock, [&] { return release; });
            return page("old", 7, 1, 1);
        }
        return page("new", 3, 1, 1);
    });
    open();
    ASSERT_TRUE(runUntil([&] { return listCalls().size() == 1; }));
    // The pull-down asks again while the first answer is still on its way.
    list->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(runUntil([&] { return list->postsArray().size() == 3; }));
    {
        // The flag changes under the lock so that the handler cannot miss it between testing
        // release and going to sleep.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // The new rows are already shown by now, so served is 2. The settling is the point: the freed
    // old answer must have time to reach the list, or the checks below would pass too early.
    ASSERT_TRUE(settle([&] {
        std::lock_guard lock(mutex);
        return served == 2;
    }));
    ASSERT_TRUE(settle([] { return true; }));
    // Three rows named "new" show that the seven old ones neither replaced them nor joined them.
    ASSERT_EQ(list->postsArray().size(), 3u);
    EXPECT_EQ(list->postsArray().front()->name, "new 0");
}

// Back on the list, its rows show what changed while another screen was in
// front (the details page marks a position delivered after an application),
// and a pull-down header caught by the app going inactive starts idle again.
TEST_F(RecruitmentPositionsListTest, ComingBackShowsChangedRowsAndAnIdleHeader) {
    server.route("position/list", page("p", 3, 1, 1));
    open();
    ASSERT_TRUE(runUntil([&] { return list->postsArray().size() == 3; }));
    const auto table = list->postsListTableView();
    table->layoutIfNeeded();
    const auto second = NSIndexPath::indexPathForRow(1, 0);
    ASSERT_EQ(table->rectForRowAtIndexPath(second).size.height, 93);

    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    runUntilIdle();
    // The pointer leads to the list's own position object, and no request or reload goes with the
    // change. Only the return to the screen can bring the label and the new height.
    list->postsArray()[1]->delivered = true;
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    table->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<PositionListCell2>(table->cellForRowAtIndexPath(second));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->appliedLab->isHidden());
    EXPECT_EQ(table->rectForRowAtIndexPath(second).size.height, 116);

    zun_addPullToRefreshHandler(*table, [] {});
    const auto header = pullToRefreshView(*table);
    ASSERT_TRUE(header);
    // The state is forced by hand in place of a real pull. The notification is delivered while it
    // is being posted, so the state can be read on the next line.
    header->setState(ZUNPullToRefreshView::Triggered);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(header->state(), ZUNPullToRefreshView::Idle);
}

TEST_F(RecruitmentPositionsListTest, VersionTipOpensOnlyAnHttpsAddress) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.lanting.com/app", true}, {"http://www.lanting.com/app", false}, {"javascript:alert(1)", false}};
    // Each pass routes the session again and calls open(), which builds a new list that reads the
    // new version data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        server.route("getSession", FakeRecruitmentServer::ok(
                                       sessionData({{"tipContent", "新版本"}, {"isContinue", true}, {"url", c.url}})));
        server.route("position/list", page("p", 1, 1, 1));
        // The shared application keeps the addresses opened in earlier passes, so the growth is
        // compared and not the total: the https case adds one, the two after it add none.
        const size_t openedBefore = UIApplication::sharedApplication()->openedURLs().size();
        open();
        ASSERT_TRUE(runUntil([] { return static_cast<bool>(HRTipsView::current()); }));
        auto tip = HRTipsView::current();
        EXPECT_EQ(tip->tips(), "发现全新版本");
        tip->layoutIfNeeded();
        ASSERT_TRUE(PlatformTouchSimulator::tap(tip->customButton(1)));
        runUntilIdle();
        const auto& opened = UIApplication::sharedApplication()->openedURLs();
        EXPECT_EQ(opened.size(), openedBefore + (c.opened ? 1 : 0));
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "isContinue: the user stays";
    }
}

}  // namespace

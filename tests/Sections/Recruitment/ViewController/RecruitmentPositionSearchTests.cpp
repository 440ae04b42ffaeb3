/*
 * Tests searching the positions list, both with the search controller and with the navigation
 * bar's search bar used before version 8. The list's own page and each search go to the same
 * operation, "position/list", and differ in searchStr, so the routes choose their answer by that
 * field. The fixture opens the list and waits for its first request, and tests then type a text
 * and wait for the names it brings. They also cover late and failed answers, opening a result and
 * the room left above the keyboard.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentServer.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITextField.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/ViewController/UISearchControllerEx.h"
#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsSearchedListViewController.h"
#include "TextTyping.h"

namespace {

// The tag shows up in names and codes, which tells the answers apart: positions("p", 1) gives the
// name "p 0" with the code "p0".
Json positions(const std::string& tag, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"name", tag + " " + std::to_string(i)}, {"code", tag + std::to_string(i)}, {"state", 1}});
    }
    return FakeRecruitmentServer::ok(
        {{"list", list}, {"page", {{"pageSize", 20}, {"pageNumber", 1}, {"pageTotal", 1}}}});
}

class RecruitmentPositionSearchTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        server.route("getSession",
                     FakeRecruitmentServer::ok({{"recruitType", {{"0", "校园招聘"}, {"1", "社会招聘"}}}}));
        // With this fetch failing, a details page opened from a result keeps the record it was
        // handed.
        server.route("position/introduction", FakeRecruitmentServer::failure("x"));
        server.route("lockpipLogin/isAccess", FakeRecruitmentServer::ok({{"bindedPassport", ""}}));
    }
    void TearDown() override {
        EXPECT_TRUE(server.rejections().empty());
        PlatformTest::TearDown();
    }
    void open() {
        list = std::make_shared<ZPPostsListViewController>();
        navigation = UINavigationController::initWithRootViewController(list);
        app->mainWindow->setRootViewController(navigation);
        advance(1);
        app->mainWindow->layoutIfNeeded();
        // Once this request is in, a test that opens one list can count from it: a second entry in
        // searchCalls means one search was sent.
        ASSERT_TRUE(runUntil([&] { return !searchCalls().empty(); }));
    }
    // Every positions request; the first is the list's own page 1.
    std::vector<FakeRecruitmentServer::Call> searchCalls() const {
        std::vector<FakeRecruitmentServer::Call> calls;
        // The server records other operations too, so they are filtered out before anything is
        // counted.
        for (const auto& call : server.calls()) {
            if (call.operation == "position/list") calls.push_back(call);
        }
        return calls;
    }
    void openSearch() {
        const auto items = list->navigationItem()->rightBarButtonItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->systemItem(), UIBarButtonSystemItemSearch);
        ASSERT_TRUE(items[0]->simulateTap());
        // Activation may finish after the tap returns, so pending work is run before the state is
        // checked.
        runUntilIdle();
        ASSERT_TRUE(list->searchController()->isActive());
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const auto& position : list->searchedListController()->listItems()) names.push_back(position->name);
        return names;
    }

    FakeRecruitmentServer server;
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<ZPPostsListViewController> list;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(RecruitmentPositionSearchTest, EachTextAsksForTwentyUnderTheFiltersAndTheResultsShowWithTheirRows) {
    // Echoing the search text into the names shows which request the visible results answer.
    server.route("position/list", [](const FakeRecruitmentServer::Call& call) {
        return positions(call.field("searchStr").value_or(""), 2);
    });
    open();
    openSearch();
    ASSERT_TRUE(app->mainWindow->viewWithTag(ZPPostsListViewController::kSearchBackdropTag));
    const auto bar = list->searchController()->searchBar();
    typeCharacters(*bar->searchField(), "原");
    ASSERT_TRUE(runUntil([&] { return shownNames() == std::vector<std::string>{"原 0", "原 1"}; }));
    const auto call = searchCalls().back();
    const std::pair<const char*, const char*> expected[] = {
        {"searchStr", "原"},   {"cityStr", ""},    {"categoryStr", ""}, {"typeStr", ""},
        {"positionType", "1"}, {"pageSize", "20"}, {"pageNumber", "1"}};
    // The field is an optional, as value_or in the route shows, so one missing from the request
    // fails against any expected text.
    for (const auto& [name, value] : expected) EXPECT_EQ(call.field(name), value) << name;
    const auto table = list->searchedListController()->searchedListTableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    // Deleting the letter sends nothing and leaves that letter's results.
    const size_t before = searchCalls().size();
    EXPECT_TRUE(bar->searchField()->deleteBackward());
    // Nothing is expected to happen, so there is no event to wait for; the count means something
    // only after all work has settled.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(searchCalls().size(), before);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"原 0", "原 1"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    // Closing the search takes the bar and the backdrop away.
    ASSERT_TRUE(bar->clickCancelButton());
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(list->searchController()->isActive());
    EXPECT_FALSE(app->mainWindow->viewWithTag(ZPPostsListViewController::kSearchBackdropTag));
    // Closing leaves an empty list of results, unlike a failed search, which leaves none at all.
    EXPECT_TRUE(list->searchResults() && list->searchResults()->empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "the emptied results reach the table with a reload";
}

TEST_F(RecruitmentPositionSearchTest, ALateAnswerToAnEarlierTextIsDropped) {
    // The route captures these three by reference and waits on them, so they are declared before
    // it and the answer has to be released before the test ends.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    server.route("position/list", [&](const FakeRecruitmentServer::Call& call) {
        const std::string key = call.field("searchStr").value_or("");
        // Only the answer to "a" is held back. The list's own page and the later "ab" pass
        // straight through, so the newer answer arrives first.
        if (key == "a") {
            std::unique_lock lock(mutex);
            // The predicate covers a wake-up without cause and a release that came before the wait
            // began.
            released.wait(lock, [&] { return release; });
        }
        return positions(key.empty() ? "page" : key, 1);
    });
    open();
    openSearch();
    const auto field = list->searchController()->searchBar()->searchField();
    typeCharacters(*field, "a");
    // The list's page and "a" make two. Waiting for them makes sure that "a" is already with the
    // server when the text goes on to "ab".
    ASSERT_TRUE(runUntil([&] { return searchCalls().size() == 2; }));
    typeCharacters(*field, "b");
    ASSERT_TRUE(runUntil([&] { return shownNames() == std::vector<std::string>{"ab 0"}; }));
    {
        // The flag changes under the mutex the handler checks it with, and the block frees the
        // lock before the handler is woken.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // Gives the late answer time to arrive; without this the check would pass before it could do
    // any harm.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(shownNames(), std::vector<std::string>{"ab 0"});
}

TEST_F(RecruitmentPositionSearchTest, AFailedSearchShowsNoRows) {
    server.route("position/list", [](const FakeRecruitmentServer::Call& call) {
        // Only the search for "x" fails, so the list behind it still loads.
        return call.field("searchStr") == "x" ? FakeRecruitmentServer::failure("busy") : positions("p", 1);
    });
    open();
    openSearch();
    typeCharacters(*list->searchController()->searchBar()->searchField(), "x");
    ASSERT_TRUE(runUntil([&] { return searchCalls().size() == 2; }));
    ASSERT_TRUE(settle([] { return true; }));
    // A failure is told apart from a cancelled search by having no results object, yet the table
    // still has to report zero rows.
    EXPECT_FALSE(list->searchResults());
    EXPECT_EQ(list->searchedListController()->searchedListTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(RecruitmentPositionSearchTest, TappingAResultOpensTheDetailsAndClosesTheSearchInThisApp) {
    const char* hosts[] = {"corvaneGame", "lockpip"};
    for (const char* host : hosts) {
        SCOPED_TRACE(host);
        AppInfo::share()->setAppName(host);
        // The list's page and the search get the same answer here, since only the opened screen
        // matters.
        server.route("position/list", positions("p", 1));
        open();
        openSearch();
        typeCharacters(*list->searchController()->searchBar()->searchField(), "p");
        ASSERT_TRUE(runUntil([&] { return shownNames().size() == 1; }));
        const auto results = list->searchedListController();
        // The row is chosen by calling the table's delegate method directly, so no touch has to
        // land on a cell.
        results->didSelectRowAtIndexPath(*results->searchedListTableView(), NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(settle([] { return true; }));
        auto details = std::dynamic_pointer_cast<ZPPostDetailsViewController>(navigation->viewControllers().back());
        ASSERT_TRUE(details);
        EXPECT_EQ(details->pObj->code, "p0");
        EXPECT_FALSE(details->showCollectToolbarItem) << "a result opens without the opener's flags";
        // The expected value depends on the host: the search stays active under lockpip and is
        // closed under corvaneGame.
        EXPECT_EQ(list->searchController()->isActive(), std::string(host) == "lockpip");
    }
}

TEST_F(RecruitmentPositionSearchTest, ResultsTableEndsAboveTheKeyboardByVersion) {
    struct Case {
        const char* version;
        double extra;
    };
    // The plain height is 603 - 216 - 5 = 382. Version 8.1 adds 64 and gives 446, while 8.4 and
    // 9.3 add nothing.
    const Case cases[] = {{"9.3", 0}, {"8.4", 0}, {"8.1", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Set before the controller is made, so it never sees another version.
        PlatformDevice::setSystemVersion(c.version);
        auto results = std::make_shared<ZPPostsSearchedListViewController>();
        results->view()->setFrame(CGRectMake(0, 0, 375, 603));
        const Json shown = {{UIKeyboardFrameEndUserInfoKey, PlatformKeyboard::rectValue(CGRectMake(0, 451, 375, 216))}};
        // The handler gets a hand-made notification, so no field has to be focused and no keyboard
        // shown.
        results->onKeyboardFrameDidShowNotification(NSNotification(UIKeyboardDidShowNotification, nullptr, shown));
        EXPECT_EQ(results->searchedListTableView()->frame().size.height, 603 - 216 - 5 + c.extra);
    }
}

TEST_F(RecruitmentPositionSearchTest, BeforeVersion8TheBarInTheNavigationBarReloadsTheListByKey) {
    // Has to come before open, because the list chooses between search controller and plain bar by
    // version.
    PlatformDevice::setSystemVersion("7.1");
    server.route("position/list", [](const FakeRecruitmentServer::Call& call) {
        return positions(call.field("searchStr").value_or("").empty() ? "all" : "key", 3);
    });
    open();
    EXPECT_FALSE(list->searchController());
    const auto bar = list->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), navigation->navigationBar());
    EXPECT_EQ(bar->placeholder(), "搜索");
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->showsCancelButton());
    typeCharacters(*bar->searchField(), "美");
    // The array is tested for content before its first entry is read, as it may be empty while the
    // list reloads. In this mode the results replace the list's own posts.
    ASSERT_TRUE(runUntil([&] { return !list->postsArray().empty() && list->postsArray()[0]->name == "key 0"; }));
    EXPECT_EQ(searchCalls().back().field("searchStr"), "美");
    // A new key starts again at page 1.
    EXPECT_EQ(searchCalls().back().field("pageNumber"), "1");
    // The keyboard needs time to come up before its frame and the hide button can be checked.
    advance(1);
    EXPECT_FALSE(CGRectIsEmpty(list->keyboardFrame()));
    EXPECT_TRUE(list->hideKeyboardButton()->superview());

    ASSERT_TRUE(bar->clickCancelButton());
    // Cancelling asks for the list again without a key, which the route answers with "all".
    ASSERT_TRUE(runUntil([&] { return list->postsArray()[0]->name == "all 0"; }));
    EXPECT_EQ(searchCalls().back().field("searchStr"), "");
    EXPECT_FALSE(list->keyString());
}

}  // namespace

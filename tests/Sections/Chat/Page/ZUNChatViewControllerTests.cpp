#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ChatMessagesTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Composer/ZUNChatFriendRequestView.h"
#include "Sections/Chat/Composer/ZUNInputChatViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Page/ZUNChatDateCell.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"

namespace {

// The time `second` seconds after the chat's start, as a delay stamp.
std::string chatPageStamp(long second) {
    char text[40];
    std::snprintf(text, sizeof text, "2026-01-%02ldT%02ld:%02ld:%02ldZ", 1 + second / 86400, second / 3600 % 24,
                  second / 60 % 60, second % 60);
    return chatStoreDelay(text);
}

// What an item of the list shows: "date" or the message's text, marked with
// "!" when the row's height is not the one its own message needs.
std::string chatPageItem(UICollectionView& view, NSInteger item) {
    view.layoutIfNeeded();
    const NSIndexPath path{0, item};
    view.scrollToItemAtIndexPath(path, UICollectionViewScrollPositionCenteredVertically, false);
    view.layoutIfNeeded();
    const auto cell = view.cellForItemAtIndexPath(path);
    if (std::dynamic_pointer_cast<ZUNChatDateCell>(cell)) return "date";
    const auto message = std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(cell);
    if (!message || !message->contentManager()) return "?";
    const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(message->contentManager());
    if (!text) return "?";
    const double height =
        ZUNChatMessageCollectionViewCell::estimatedHeight(*text->currentModel, cell->bounds().size.width);
    return (text->shownText() ? text->shownText()->string() : std::string()) +
           (cell->bounds().size.height == height ? "" : "!");
}

}  // namespace

// The page over a chat store whose peer is "peer" on the chat domain.
class ZUNChatViewControllerTest : public ChatMessagesTest {
protected:
    void SetUp() override {
        ChatMessagesTest::SetUp();
        FakeApplicationServer::setFixtureDirectory(ZUN_TEST_FIXTURES_DIR);
        server.useAsConfiguredHost(sandboxRoot() / "AppBundle");
        peer_ = "peer@" + ZUNChatLoginManager::domainName();
        manager_ = WrenletMessageManager::managerWithClient(client);
    }

    void incoming(const std::string& id, const std::string& text, long second) {
        const std::string idAttribute = id.empty() ? "" : " id='" + id + "'";
        store("<message xmlns='jabber:client' from='" + peer_ + "/desk' to='me@chatest/phone' type='chat'" +
              idAttribute + "><body>" + WrenletTextMessage_jsonTextWithText(text) + "</body>" + chatPageStamp(second) +
              "</message>");
    }
    void outgoing(const std::string& id, const std::string& text, long second) {
        store(chatStoreOutgoing(id, WrenletTextMessage_jsonTextWithText(text), chatPageStamp(second), peer_), true);
    }

    std::shared_ptr<ZUNChatViewController> open() {
        auto page = ZUNChatViewController::initWithUserId("peer");
        EXPECT_TRUE(page);
        page->setChatManagers(manager_, nullptr);
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        advance(0.05);
        runUntilIdle();
        EXPECT_TRUE(page->messageViewer());
        return page;
    }
    std::vector<std::string> items(ZUNChatViewController& page) {
        auto& view = *page.collectionView();
        std::vector<std::string> shown;
        for (NSInteger item = 0; item < view.numberOfItemsInSection(0); ++item)
            shown.push_back(chatPageItem(view, item));
        return shown;
    }

    FakeApplicationServer server;
    std::string peer_;
    std::shared_ptr<WrenletMessageManager> manager_;
};

TEST_F(ZUNChatViewControllerTest, ListUpdatesKeepTheDateRows) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, long>> before;  // id and second of each message
        std::function<void()> change;
        std::vector<std::string> after;
    };
    // Rows of other heights than their neighbours: a height kept for an item
    // must move with its row when rows go in or out in front of it.
    const std::string tall(300, 't');
    const Case cases[] = {
        {"an hour later joins the group", {{"a", 0}}, [this] { incoming("b", "b", 3600); }, {"date", "a", "b"}},
        {"a late older message goes in between, the rows behind it keep their heights",
         {{"a", 0}, {tall, 20}, {"c", 30}},
         [this] { incoming("b", "b", 10); },
         {"date", "a", "b", tall, "c"}},
        {"a late older message with its own date row goes in between",
         {{"a", 0}, {tall, 20000}},
         [this] { incoming("b", "b", 10000); },
         {"date", "a", "date", "b", "date", tall}},
        {"a deleted row takes its height along",
         {{"a", 0}, {tall, 10}, {"c", 20}, {"d", 9000}},
         [this] {
             storage->removeMessage(std::string(300, 't'), me, false);
             settle();
         },
         {"date", "a", "c", "date", "d"}},
        {"3601 s later starts a date row",
         {{"a", 0}},
         [this] { incoming("b", "b", 3601); },
         {"date", "a", "date", "b"}},
        {"the only message of a group goes with its date row",
         {{"a", 0}, {"b", 9000}},
         [this] {
             storage->removeMessage("b", me, false);
             settle();
         },
         {"date", "a"}},
        {"a deleted bridge becomes the next group's date row",
         {{"a", 0}, {"b", 3000}, {"c", 6000}},
         [this] {
             storage->removeMessage("b", me, false);
             settle();
         },
         {"date", "a", "date", "c"}},
        {"the first message of an empty chat comes with its date row",
         {},
         [this] { incoming("a", "a", 0); },
         {"date", "a"}},
        {"messages without an id keep their own rows",
         {{"a", 0}},
         [this] {
             incoming("", "x", 10);
             incoming("", std::string(400, 'y'), 20);
         },
         {"date", "a", "x", std::string(400, 'y')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storage->removeConversation(me, *XMPPJID::jidWithString(peer_));
        settle();
        for (const auto& [id, second] : c.before) incoming(id, id, second);
        auto page = open();
        c.change();
        EXPECT_EQ(items(*page), c.after);
    }
}

TEST_F(ZUNChatViewControllerTest, AStatusChangeRefreshesTheRowInPlace) {
    incoming("a", "a", 0);
    outgoing("own", "mine", 10);
    auto page = open();
    auto& view = *page->collectionView();
    ASSERT_EQ(view.numberOfItemsInSection(0), 3);
    view.layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(view.cellForItemAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->uploadingIndicatorView()->isAnimating());
    EXPECT_FALSE(cell->headerImageAtLeft());

    storage->updateMessageAck(stanza("<message type='ack' id='own'/>"), me);
    settle();
    // The same cell, its spinner stopped: no reload of the lis
    EXPECT_EQ(view.cellForItemAtIndexPath({0, 2}), cell);
    EXPECT_FALSE(cell->uploadingIndicatorView()->isAnimating());
    EXPECT_TRUE(cell->failedButton()->isHidden());
}

// Opened before the chat login has its account (right after the app login),
// the list is the logged-in user's conversation, so what is stored and what
// is written meanwhile shows; opened while logged out it is empty, and it
// loads again when the chat account changes to another own account.
TEST_F(ZUNChatViewControllerTest, BeforeTheChatAccountTheListIsTheLoggedInUsersAndFollowsTheAccount) {
    client->account = nullptr;
    const auto own = WrenletAccount::accountWithUser("me2", ZUNChatLoginManager::domainName());
    storage->storeStanza(
        stanza(chatStoreOutgoing("w1", WrenletTextMessage_jsonTextWithText("written before"), chatPageStamp(0), peer_)),
        true, false, *own->xmppJID());
    settle();
    auto openPage = [this] {
        auto page = ZUNChatViewController::initWithUserId("peer");
        page->setChatManagers(manager_, nullptr);
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        advance(0.05);
        runUntilIdle();
        return page;
    };
    const auto accountChanged = [] {
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNChatLoginManagerAccountChangedNotification,
                                                                    ZUNChatLoginManager::manager());
        runUntilIdle();
    };

    const auto loggedOut = openPage();
    EXPECT_FALSE(loggedOut->messageViewer());
    EXPECT_TRUE(items(*loggedOut).empty());

    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("login-me2", "d1", "t1"));
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
        ZUNUserInfoModel::modelFromJSON({{"_id", "me2"}, {"nickname", "Me"}}));
    const auto loggedIn = openPage();
    EXPECT_EQ(items(*loggedIn), (std::vector<std::string>{"date", "written before"}));

    accountChanged();
    ASSERT_TRUE(loggedOut->messageViewer()) << "loaded again for the logged-in user";
    EXPECT_EQ(items(*loggedOut), (std::vector<std::string>{"date", "written before"}));

    // The chat login's account is the same user's: the list stays.
    const auto viewer = loggedIn->messageViewer();
    client->account = own;
    accountChanged();
    EXPECT_EQ(loggedIn->messageViewer(), viewer);
    // Another account: its conversation (none here).
    client->account = WrenletAccount::accountWithUser("other", ZUNChatLoginManager::domainName());
    accountChanged();
    EXPECT_NE(loggedIn->messageViewer(), viewer);
    EXPECT_TRUE(items(*loggedIn).empty());
}

TEST_F(ZUNChatViewControllerTest, OpeningNeedsAPeer) {
    EXPECT_EQ(ZUNChatViewController::initWithUserId(""), nullptr);
    EXPECT_EQ(ZUNChatViewController::initWithUserInfo(nullptr), nullptr);
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = "peer";
    user->nickname = "Ann";
    const auto page = ZUNChatViewController::initWithUserInfo(user);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userId(), "peer");
    EXPECT_EQ(page->title().value_or("").rfind("Ann", 0), 0u);
}

TEST_F(ZUNChatViewControllerTest, OlderMessagesKeepTheScreenWhereItWas) {
    // 30 messages, a group every 10: the page shows the newest 20.
    for (int i = 0; i < 30; ++i) incoming("m" + std::to_string(i), "m" + std::to_string(i), i * 10 + (i / 10) * 9000);
    auto page = open();
    auto& view = *page->collectionView();
    ASSERT_EQ(page->messageViewer()->count(), 20u);
    // The oldest message shown, m10, at the top of the screen.
    view.setContentOffset(CGPointMake(0, 0));
    view.layoutIfNeeded();
    const auto before = page->indexPathForMessageIndex(0);
    const double screenY = view.layoutAttributesForItemAtIndexPath(before)->frame().origin.y - view.contentOffset().y;

    page->loadHistoryMessage();
    runUntilIdle();
    ASSERT_EQ(page->messageViewer()->count(), 30u);
    const auto after = page->indexPathForMessageIndex(10);
    EXPECT_EQ(view.layoutAttributesForItemAtIndexPath(after)->frame().origin.y - view.contentOffset().y, screenY);
    // Three groups, each with its date row in front.
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        if (i % 10 == 0) expected.push_back("date");
        expected.push_back("m" + std::to_string(i));
    }
    EXPECT_EQ(items(*page), expected);

    // Nothing older: the next message is a live one again.
    page->loadHistoryMessage();
    runUntilIdle();
    EXPECT_EQ(page->currentChange().changeType, 0);
    incoming("new", "new", 40000);
    expected.push_back("date");
    expected.push_back("new");
    EXPECT_EQ(items(*page), expected);
    EXPECT_EQ(page->indexPathsForModelJustAdded().size(), 0u);
}

// The page pushed in a navigation controller in a window, with "me" logged
// in and the peer's record known ("Ann"), the relation answered by the
// application server.
class ZUNChatPageHostTest : public ZUNChatViewControllerTest {
protected:
    void SetUp() override {
        ZUNChatViewControllerTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", "me"}, {"nickname", "Me"}}));
        UIApplication::sharedApplication()->simulateUserNotificationSettings(
            UIUserNotificationSettings::settingsForTypes(UIUserNotificationTypeNone, {}));
        answerRelation("none");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }

    void answerRelation(const std::string& relation) {
        server.answer("GET", "/friends/relation/peer", Json{{"status", "ok"}, {"relation", relation}});
    }
    std::size_t requestsFor(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.method == method && request.path == path;
        return count;
    }
    std::size_t relationRequests() const { return requestsFor("GET", "/friends/relation/peer"); }
    // Moves the clock in small steps, once what is under way has ended, until
    // the condition holds.
    bool settleUntil(const std::function<bool()>& condition) { return advanceUntil(condition, 30, 0.05); }

    std::shared_ptr<ZUNChatViewController> push() {
        auto user = ZUNUserInfoModel::modelFromJSON({{"_id", "peer"}, {"nickname", "Ann"}});
        auto page = ZUNChatViewController::initWithUserInfo(user);
        EXPECT_TRUE(page);
        page->setChatManagers(manager_, nullptr);
        navigation->pushViewController(page, false);
        runUntilIdle();
        // The relation's answer lands before the first load, so that the
        // list opens at its bottom below the bar whatever the server's pace.
        EXPECT_TRUE(::settle([] { return true; }));
        advance(0.05);
        runUntilIdle();
        return page;
    }
    // Pushed, with the bar shown for the relation "none".
    std::shared_ptr<ZUNChatViewController> pushWithBar() {
        auto page = push();
        EXPECT_TRUE(settleUntil([&] { return page->requestHeaderView()->alpha() == 1; }));
        return page;
    }
    static CGFloat maximumOffset(ZUNChatViewController& page) {
        auto& view = *page.collectionView();
        return std::max<CGFloat>(view.contentSize().height + view.contentInset().bottom - view.bounds().size.height,
                                 -view.contentInset().top);
    }
    static CGFloat composerTop(ZUNChatViewController& page) {
        return CGRectGetMinY(page.inputChatViewController()->view()->frame());
    }
    void manyMessages(int count) {
        for (int i = 0; i < count; ++i) incoming("m" + std::to_string(i), "m" + std::to_string(i), i * 10);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation = UINavigationController::initWithRootViewController(root);
};

TEST_F(ZUNChatPageHostTest, TheComposerSitsAtTheBottomAndTheListEndsAboveIt) {
    incoming("a", "a", 0);
    auto page = push();
    const auto composer = page->inputChatViewController();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->parentViewController(), page);
    EXPECT_EQ(composer->view()->superview(), page->view());
    EXPECT_TRUE(page->layoutInitialized());
    const CGRect frame = composer->view()->frame();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(CGRectGetMaxY(frame), screen.size.height);
    EXPECT_EQ(frame.size.width, screen.size.width);
    EXPECT_FALSE(composer->view()->isHidden());
    const auto& list = *page->collectionView();
    EXPECT_EQ(list.contentInset().bottom, page->view()->bounds().size.height - frame.origin.y);
    EXPECT_EQ(list.scrollIndicatorInsets().bottom, list.contentInset().bottom);
    // The message cells hand their menu to the composer's text box while it has the keyboard.
    page->collectionView()->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(
        page->collectionView()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->delegateTextView(), composer->inputTextView());

    // A peek shows no composer; committing it does.
    page->setPreviewing(true);
    EXPECT_TRUE(composer->view()->isHidden());
    page->setPreviewing(false);
    EXPECT_FALSE(composer->view()->isHidden());
}

TEST_F(ZUNChatPageHostTest, AChatTallerThanTheScreenOpensAtItsNewestMessages) {
    // Two date rows; every message several lines high, so the top rows are
    // far above the screen.
    const std::string words = "今晚八点老地方见，记得带上装备。See you there, don't be late! ";
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        if (i % 10 == 0) expected.emplace_back("date");
        expected.push_back("m" + std::to_string(i) + " " + words + words + words);
        incoming("m" + std::to_string(i), expected.back(), i * 60 + i / 10 * 7200);
    }
    auto page = push();
    auto& list = *page->collectionView();
    ASSERT_EQ(list.numberOfItemsInSection(0), 22);
    ASSERT_GT(list.contentSize().height, 2 * list.bounds().size.height);
    EXPECT_TRUE(page->collectionViewAtBottom());
    EXPECT_EQ(list.contentOffset().y, maximumOffset(*page));

    // On screen: the newest rows only, each cell showing its own message at
    // the height its message needs.
    const auto shown = list.indexPathsForVisibleItems();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::max_element(shown.begin(), shown.end())->item(), 21);
    EXPECT_GT(std::min_element(shown.begin(), shown.end())->item(), 11);
    for (const auto& path : shown) {
        const auto cell = list.cellForItemAtIndexPath(path);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(CGRectIntersectsRect(cell->frame(), list.bounds())) << path.item();
        const auto message = std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(cell);
        ASSERT_TRUE(message) << path.item();
        const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(message->contentManager());
        ASSERT_TRUE(text) << path.item();
        ASSERT_TRUE(text->shownText());
        EXPECT_EQ(text->shownText()->string(), expected[static_cast<std::size_t>(path.item())]);
    }
    // Every row, the oldest ones made as the list scrolls up to them.
    EXPECT_EQ(items(*page), expected);
}

TEST_F(ZUNChatPageHostTest, TheBarShowsForEveryRelationButFriendship) {
    struct Case {
        const char* relation;
        const char* title;
        bool button;
    };
    const Case cases[] = {
        {"none", "申请添加对方为好友", true},
        {"requested", "请求添加你为好友", true},
        {"requesting", "申请添加对方为好友", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        answerRelation(c.relation);
        auto page = push();
        const auto bar = page->requestHeaderView();
        ASSERT_TRUE(settleUntil([&] { return bar->alpha() == 1; }));
        EXPECT_EQ(bar->titleLabel()->text(), c.title);
        EXPECT_EQ(!bar->button()->isHidden(), c.button);
        const CGFloat guide = page->topLayoutGuide()->length();
        EXPECT_EQ(bar->frame().origin.y, guide);
        EXPECT_EQ(page->collectionView()->contentInset().top, guide + bar->intrinsicContentSize().height);
        if (page->requestHeaderBackgroundView()) {
            EXPECT_FALSE(page->requestHeaderBackgroundView()->isHidden());
        }
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(ZUNChatPageHostTest, FriendshipOrAFailedRelationHidesTheBar) {
    auto page = pushWithBar();
    const auto bar = page->requestHeaderView();
    const CGFloat guide = page->topLayoutGuide()->length();
    // A change from elsewhere (no user named) asks again.
    answerRelation("friend");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName, nullptr);
    ASSERT_TRUE(settleUntil([&] { return bar->alpha() == 0; }));
    EXPECT_EQ(page->collectionView()->contentInset().top, guide);
    if (page->requestHeaderBackgroundView()) {
        EXPECT_TRUE(page->requestHeaderBackgroundView()->isHidden());
    }

    answerRelation("none");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName, nullptr);
    ASSERT_TRUE(settleUntil([&] { return bar->alpha() == 1; }));
    server.setFailure("GET", "/friends/relation/peer", FakeApplicationServer::Failure::ServerErrorHTML);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName, nullptr);
    EXPECT_TRUE(settleUntil([&] { return bar->alpha() == 0; }));
}

TEST_F(ZUNChatPageHostTest, FriendListChangesAboutOthersLeaveTheBarAlone) {
    auto page = pushWithBar();
    const auto before = relationRequests();
    auto center = NSNotificationCenter::defaultCenter();
    const auto other = std::make_shared<NSObject>();
    // About someone else; then one from the page itself (its own request).
    center->postNotificationName(ZUNFriendListChangedRemoteNotificationName, other,
                                 Json{{ZUNFriendListChangedRemoteNotificationUserKey, "someone"},
                                      {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}});
    center->postNotificationName(ZUNFriendListChangedRemoteNotificationName, page,
                                 Json{{ZUNFriendListChangedRemoteNotificationUserKey, "peer"},
                                      {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}});
    // About the peer: asked once.
    center->postNotificationName(ZUNFriendListChangedRemoteNotificationName, other,
                                 Json{{ZUNFriendListChangedRemoteNotificationUserKey, "peer"},
                                      {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}});
    // Then a change that names nobody: asked again.
    center->postNotificationName(ZUNFriendListChangedRemoteNotificationName, other);
    ASSERT_TRUE(settleUntil([&] { return relationRequests() >= before + 2; }));
    runUntilIdle();
    EXPECT_EQ(relationRequests(), before + 2);
}

TEST_F(ZUNChatPageHostTest, TheBarsButtonAsksForTheFriendship) {
    struct Case {
        const char* what;
        std::optional<bool> friendAnswer;  // none: the request fails
        bool barShown;
        bool buttonShown;
        bool waitingShown;
    };
    const Case cases[] = {
        {"the peer has not asked: our request waits", false, true, false, true},
        {"the peer had asked: now friends", true, false, false, false},
        {"the request fails: the button comes back", std::nullopt, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.friendAnswer) {
            server.setFailure("POST", "/friends/requests/peer", FakeApplicationServer::Failure::None);
            server.answer("POST", "/friends/requests/peer", Json{{"status", "ok"}, {"friend", *c.friendAnswer}});
        } else {
            server.setFailure("POST", "/friends/requests/peer", FakeApplicationServer::Failure::ServerErrorHTML);
        }
        auto page = pushWithBar();
        const auto bar = page->requestHeaderView();
        const auto relationsBefore = relationRequests();
        const auto postsBefore = requestsFor("POST", "/friends/requests/peer");
        bar->touchButton();
        ASSERT_TRUE(settleUntil([&] { return requestsFor("POST", "/friends/requests/peer") == postsBefore + 1; }));
        // The spinner hides once its ending has played.
        ASSERT_TRUE(settleUntil([&] { return bar->animationView() && bar->animationView()->isHidden(); }));
        advance(1);
        runUntilIdle();
        EXPECT_EQ(bar->alpha() == 1, c.barShown);
        EXPECT_EQ(!bar->button()->isHidden(), c.buttonShown);
        EXPECT_EQ(!bar->rightLabel()->isHidden(), c.waitingShown);
        // The page's own change notification asks nothing again.
        EXPECT_EQ(relationRequests(), relationsBefore);
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(ZUNChatPageHostTest, ShowingOrHidingTheBarKeepsTheMessagesInPlace) {
    manyMessages(20);
    auto page = pushWithBar();
    auto& list = *page->collectionView();
    list.setContentOffset(CGPointMake(0, maximumOffset(*page) / 2));
    list.layoutIfNeeded();
    const auto item = page->indexPathForMessageIndex(8);
    const auto below = [&] {
        return list.layoutAttributesForItemAtIndexPath(item)->frame().origin.y - list.contentOffset().y -
               list.contentInset().top;
    };
    const CGFloat shown = below();
    page->showFriendRequest(false, false);
    EXPECT_EQ(below(), shown);
    page->showFriendRequest(true, true);
    EXPECT_EQ(below(), shown);
}

TEST_F(ZUNChatPageHostTest, TheKeyboardBringsTheNewestMessageIntoView) {
    manyMessages(20);
    for (const bool fromTop : {false, true}) {
        SCOPED_TRACE(fromTop ? "scrolled up in the history" : "at the bottom");
        auto page = push();
        auto& list = *page->collectionView();
        ASSERT_TRUE(page->collectionViewAtBottom());
        if (fromTop) list.setContentOffset(CGPointMake(0, -list.contentInset().top));
        ASSERT_EQ(page->collectionViewAtBottom(), !fromTop);

        page->inputChatViewController()->setInputting(true);
        advance(1);
        runUntilIdle();
        ASSERT_TRUE(PlatformKeyboard::isVisible());
        EXPECT_LE(composerTop(*page), PlatformKeyboard::frame().origin.y - 1);
        EXPECT_EQ(list.contentInset().bottom, page->view()->bounds().size.height - composerTop(*page));
        EXPECT_TRUE(page->collectionViewAtBottom());
        EXPECT_EQ(list.contentOffset().y, maximumOffset(*page));

        // The box grows with its text: the newest message stays above it.
        const CGFloat top = composerTop(*page);
        page->inputChatViewController()->setInputTextViewText("1\n2\n3\n4", false);
        advance(1);
        runUntilIdle();
        ASSERT_LT(composerTop(*page), top);
        EXPECT_EQ(list.contentInset().bottom, page->view()->bounds().size.height - composerTop(*page));
        EXPECT_TRUE(page->collectionViewAtBottom());

        // No draft left for the next round.
        page->inputChatViewController()->setInputTextViewText(std::nullopt, false);
        page->inputChatViewController()->setInputting(false);
        advance(1);
        runUntilIdle();
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(ZUNChatPageHostTest, HidingTheKeyboardKeepsTheContentWhereItIs) {
    manyMessages(20);
    auto page = push();
    auto& list = *page->collectionView();
    page->inputChatViewController()->setInputting(true);
    advance(1);
    runUntilIdle();
    const CGFloat raised = list.contentInset().bottom;
    // Read back a little while typing, then the keyboard goes down.
    list.setContentOffset(CGPointMake(0, maximumOffset(*page) - 300));
    const CGFloat offset = list.contentOffset().y;
    page->inputChatViewController()->setInputting(false);
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(PlatformKeyboard::isVisible());
    EXPECT_LT(list.contentInset().bottom, raised);
    EXPECT_EQ(list.contentOffset().y, offset);
    EXPECT_FALSE(page->collectionViewAtBottom());
}

TEST_F(ZUNChatPageHostTest, AKeyboardWithoutAnimationScrollsOnlyWhenShown) {
    manyMessages(20);
    auto page = push();
    auto& list = *page->collectionView();
    const auto post = [](const char* name) {
        NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr,
                                                                    Json{{UIKeyboardAnimationDurationUserInfoKey, 0}});
    };
    list.setContentOffset(CGPointMake(0, -list.contentInset().top));
    post(UIKeyboardWillHideNotification);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(list.contentOffset().y, -list.contentInset().top);
    post(UIKeyboardWillShowNotification);
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(page->collectionViewAtBottom());

    // Gone from the screen: the page no longer listens.
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    runUntilIdle();
    list.setContentOffset(CGPointMake(0, -list.contentInset().top));
    post(UIKeyboardWillShowNotification);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(list.contentOffset().y, -list.contentInset().top);
}

TEST_F(ZUNChatPageHostTest, TappingOrDraggingTheListTakesTheKeyboardAway) {
    manyMessages(20);
    auto page = push();
    const auto composer = page->inputChatViewController();
    const auto menu = UIMenuController::sharedMenuController();
    const CGFloat x = page->view()->bounds().size.width / 2;
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag" : "tap");
        composer->setInputting(true);
        advance(1);
        runUntilIdle();
        ASSERT_TRUE(composer->inputting());
        composer->inputTextView()->setText("hello");
        menu->setTargetRect(CGRectMake(0, 0, 40, 20), composer->inputTextView());
        menu->setMenuVisible(true);
        ASSERT_TRUE(menu->isMenuVisible());
        PlatformTouchSimulator fingers(window);
        if (drag) {
            fingers.down(CGPointMake(x, 200));
            for (int step = 1; step <= 5; ++step) {
                advance(0.02);
                fingers.move(CGPointMake(x, 200 + step * 30));
            }
            fingers.up();
        } else {
            fingers.tap(CGPointMake(x, 300));
        }
        advance(1);
        runUntilIdle();
        EXPECT_FALSE(composer->inputting());
        // Any scroll hides the edit menu; a tap alone leaves it to the text box.
        if (drag) {
            EXPECT_FALSE(menu->isMenuVisible());
        }
        menu->setMenuVisible(false);
    }
}

TEST_F(ZUNChatPageHostTest, OlderMessagesLoadNearTheTopUntilNoneAreLeft) {
    struct Case {
        int stored;
        std::vector<std::uint64_t> counts;  // shown after each load
        std::vector<unsigned> states;       // the control after each load
    };
    const Case cases[] = {
        {30, {30}, {ZUNInfiniteScrollingView::NoMoreData}},
        {45, {40, 45}, {ZUNInfiniteScrollingView::Normal, ZUNInfiniteScrollingView::NoMoreData}},
        {20, {20}, {ZUNInfiniteScrollingView::NoMoreData}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storage->removeConversation(me, *XMPPJID::jidWithString(peer_));
        settle();
        manyMessages(c.stored);
        auto page = push();
        auto& list = *page->collectionView();
        EXPECT_TRUE(zun_infiniteScrollingEnabled(list));
        EXPECT_EQ(zun_hideInfiniteScrollingView(list), 1);
        EXPECT_EQ(zun_estimatedScreenHeightMutiplierPerBatch(list), 0.8);
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            zun_triggerInfiniteScrolling(list);
            runUntilIdle();
            EXPECT_EQ(page->messageViewer()->count(), c.counts[i]);
            advance(0.25);
            runUntilIdle();
            EXPECT_EQ(zun_infiniteScrollingState(list), c.states[i]);
        }
        EXPECT_EQ(page->currentChange().changeType, 0);
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(ZUNChatPageHostTest, TheNotificationPromptFollowsTheFirstLoadOfALiveList) {
    // Logged out (of the app and the chat): no live list, no load-more, no
    // prompt.
    const auto account = client->account;
    const auto user = ZUNLoginManager::manager()->currentUser();
    client->account = nullptr;
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    auto offline = push();
    EXPECT_FALSE(offline->messageViewer());
    EXPECT_FALSE(zun_infiniteScrollingEnabled(*offline->collectionView()));
    EXPECT_TRUE(PlatformAlertRecorder::shownAlerts().empty());
    navigation->popToRootViewControllerAnimated(false);
    runUntilIdle();

    client->account = account;
    ZUNLoginManager::manager()->setCurrentUser(user);
    for (int i = 0; i < 2; ++i) {
        push();
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().size(), 1u);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(ZUNChatTaskManager::kPermissionAskedKey), true);
}

TEST_F(ZUNChatPageHostTest, AnAvatarOpensItsOwnersHomepage) {
    incoming("a", "a", 0);
    outgoing("own", "mine", 10);
    auto page = push();
    auto& list = *page->collectionView();
    list.layoutIfNeeded();
    const auto cellAt = [&](NSInteger item) {
        return std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(list.cellForItemAtIndexPath({0, item}));
    };
    // No homepage screen is registered in this test: the placeholder names it.
    ASSERT_TRUE(cellAt(1));
    ASSERT_TRUE(PlatformTouchSimulator::tap(cellAt(1)->headerButton()));
    runUntilIdle();
    const auto placeholder =
        std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(navigation->topViewController());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->screenClassName(), "ZUNOthersHomepageViewController");
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    std::vector<Json> opened;
    ASSERT_TRUE(ZUNScreenRegistry::registerScreen("ZUNOthersHomepageViewController", [&](const Json& arguments) {
        opened.push_back(arguments);
        return std::make_shared<UIViewController>();
    }));
    list.layoutIfNeeded();
    ASSERT_TRUE(cellAt(1) && cellAt(2));
    cellAt(1)->headerTouchedBlock();
    runUntilIdle();
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    cellAt(2)->headerTouchedBlock();
    runUntilIdle();
    EXPECT_EQ(opened, (std::vector<Json>{{{"user_id", "peer"}, {"priorAlbum", true}},
                                         {{"user_id", "me"}, {"priorAlbum", true}}}));
}

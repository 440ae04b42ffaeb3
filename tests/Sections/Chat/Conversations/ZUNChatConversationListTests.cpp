#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatMessagesTestSupport.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Conversations/ZUNChatConversationModel.h"
#include "Sections/Chat/Conversations/ZUNChatConversationTableViewCell.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Wrenlet/Messages/WrenletConversation.h"

namespace {

// The chat login as far as the list reaches it: nobody to log in.
class ConversationListLoginLibrary : public ZUNChatLoginLibrary {
public:
    std::shared_ptr<WrenletAccount> userAccount() override { return nullptr; }
    bool isConnected() override { return false; }
    NSErrorPtr autoLogin(const std::shared_ptr<WrenletAccount>&, const std::string&) override { return nullptr; }
    void logout(std::function<void(NSErrorPtr)> completion) override { completion(nullptr); }
    bool sendMessage(const std::string&, const std::shared_ptr<WrenletAccount>&) override { return false; }
    std::string keepMessage(const std::string&, const std::shared_ptr<WrenletAccount>&,
                            const std::shared_ptr<WrenletAccount>&) override {
        return {};
    }
    void retryMessage(const std::string&) override {}
    std::uint64_t totalUnreadCount() override { return 0; }
    void setThumbnailSizer(WrenletMessageManager::ThumbnailSizer) override {}
    void addLoginDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>&) override {}
    void addMessageDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>&) override {}
    void removeMessageDelegate(const WrenletMessageManagerDelegate*) override {}
    void addConversationDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>&) override {}
    void removeConversationDelegate(const WrenletConversationManagerDelegate*) override {}
};

std::string conversationListBody(const Json& body) {
    std::string text = body.dump();
    // Element text: escape what XML needs.
    std::string escaped;
    for (char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

class ConversationListTest : public ChatMessagesTest {
protected:
    void SetUp() override {
        ChatMessagesTest::SetUp();
        ZUNChatLoginManager::setLibraryForSharedManager(std::make_shared<ConversationListLoginLibrary>());
        manager = WrenletConversationManager::managerWithClient(client);
        window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        list.reset();
        window.reset();
        ChatMessagesTest::TearDown();
    }
    void open(bool withAccount = true) {
        list = ZUNChatConversationListViewController::initWithConversationManager(
            manager, [withAccount] { return withAccount; });
        window->setRootViewController(list);
        runUntilIdle();
        list->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<ZUNChatConversationTableViewCell> row(long index) {
        list->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNChatConversationTableViewCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    std::string rowContent(long index) { return row(index)->contentLabel()->text().value_or(""); }

    std::shared_ptr<WrenletConversationManager> manager;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNChatConversationListViewController> list;
};

TEST_F(ConversationListTest, RowsShowThePreviewTheUnreadCountAndAStandInForUnknownPeers) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "emoticon"}, {"text", "[开心]"}})));
    store(chatStoreIncoming("m2", "not json at all", {}, "other@chat.test/a"));
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    // The newest first: the malformed body shows a blank line.
    EXPECT_EQ(rowContent(0), " ");
    EXPECT_EQ(rowContent(1), "[开心]");
    EXPECT_EQ(row(1)->badgeView()->badgeNumber(), 1u);
    EXPECT_FALSE(row(1)->dateLabel()->isHidden());
    EXPECT_FALSE(row(1)->stateImageName().has_value());
    // No profile from the server: the stand-in.
    ASSERT_TRUE(runUntil([&] { return row(0)->nameLabel()->text() == std::string("游戏热爱者"); }, 10));
    EXPECT_TRUE(list->loadingView()->isHidden() || !list->loadingView()->superview());

    // The stand-in is no record of the peer: its chat is opened by the id,
    // and looks the peer up itself (the stand-in is not stored as the
    // peer's profile).
    std::vector<std::string> opened;
    auto& services = ZUNChatTaskServices::shared();
    services.makeChatPage = [&](const std::string& userId) -> std::shared_ptr<UIViewController> {
        opened.push_back("id " + userId);
        return nullptr;
    };
    services.makeChatPageWithUser =
        [&](const std::shared_ptr<ZUNUserInfoModel>& user) -> std::shared_ptr<UIViewController> {
        opened.push_back("record " + user->userId.value_or(""));
        return nullptr;
    };
    list->chatViewControllerForIndexPath(NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(opened, (std::vector<std::string>{"id other"}));
    services = {};
}

TEST_F(ConversationListTest, ADraftReplacesThePreviewUntilItIsRemoved) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "hello"}})));
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    const auto conversation = manager->getConversation(WrenletAccount::accountWithString("peer@chat.test"));
    ASSERT_TRUE(conversation);
    const std::string id = "me@chat.testpeer@chat.test";
    ZUNChatDatabase::database()->saveDraft("unsent words", id);
    ASSERT_TRUE(runUntil([&] { return rowContent(0) == "unsent words"; }));
    EXPECT_EQ(row(0)->stateImageName(), "ic_draft");
    ZUNChatDatabase::database()->removeDraft(id);
    ASSERT_TRUE(runUntil([&] { return rowContent(0) == "hello"; }));
    EXPECT_FALSE(row(0)->stateImageName().has_value());
    // A conversation that is not listed changes nothing.
    ZUNChatDatabase::database()->saveDraft("elsewhere", "me@chat.teststranger@chat.test");
    runUntilIdle();
    EXPECT_EQ(rowContent(0), "hello");
}

TEST_F(ConversationListTest, EmojiTagsInThePreviewShowAsEmoji) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "hi#12"}})));
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    const auto shown = row(0)->contentLabel()->attributedText();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->length(), 3u);
    EXPECT_FALSE(shown->attribute(NSAttachmentAttributeName, 2).isNull());
}

TEST_F(ConversationListTest, DeletingTheOnlyConversationLeavesTheEmptyState) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "hello"}})));
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    list->commitEditingStyle(*list->tableView(), UITableViewCellEditingStyleDelete, NSIndexPath::indexPathForRow(0, 0));
    settle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->loadingView()->titleLabel()->text(), "还没任何私信");
}

TEST_F(ConversationListTest, NewMessagesMoveTheirConversationUp) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "first"}}),
                            chatStoreDelay("2026-12-01T10:00:00Z")));
    store(chatStoreIncoming("m2", conversationListBody({{"type", "text"}, {"text", "second"}}),
                            chatStoreDelay("2026-12-01T10:00:01Z"), "other@chat.test/a"));
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowContent(0), "second");
    store(chatStoreIncoming("m3", conversationListBody({{"type", "text"}, {"text", "again"}}),
                            chatStoreDelay("2026-12-01T10:00:02Z")));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowContent(0), "again");
    EXPECT_EQ(rowContent(1), "second");
}

TEST_F(ConversationListTest, AFirmPressPreviewsTheRowsChatAndPressingOnPushesIt) {
    ZUNChatTaskServices::shared().makeChatPage = [](const std::string& userId) -> std::shared_ptr<UIViewController> {
        return ZUNChatViewController::initWithUserId(userId);
    };
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "hello"}})));
    // Before system 9.0 there are no previews.
    PlatformDevice::setSystemVersion("8.4");
    open();
    EXPECT_FALSE(list->previewingContext());

    PlatformDevice::setSystemVersion("10.3");
    list = ZUNChatConversationListViewController::initWithConversationManager(manager, [] { return true; });
    auto navigation = UINavigationController::initWithRootViewController(list);
    window->setRootViewController(navigation);
    runUntilIdle();
    list->tableView()->layoutIfNeeded();
    const auto context = list->previewingContext();
    ASSERT_TRUE(context);
    const CGRect rowRect = list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    // Below the only row: nothing to preview.
    EXPECT_FALSE(
        list->previewingContextViewControllerForLocation(context, CGPointMake(20, CGRectGetMaxY(rowRect) + 40)));
    const auto page = std::dynamic_pointer_cast<ZUNChatViewController>(
        list->previewingContextViewControllerForLocation(context, CGPointMake(20, CGRectGetMidY(rowRect))));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userId(), "peer");
    EXPECT_TRUE(page->previewing());
    EXPECT_TRUE(CGRectEqualToRect(context->sourceRect(), rowRect));

    list->previewingContextCommitViewController(context, page);
    settle();
    EXPECT_FALSE(page->previewing());
    EXPECT_EQ(navigation->topViewController(), page);
    ZUNChatTaskServices::shared().makeChatPage = nullptr;
}

TEST_F(ConversationListTest, WithoutAChatAccountThereAreNoRows) {
    store(chatStoreIncoming("m1", conversationListBody({{"type", "text"}, {"text", "hello"}})));
    open(false);
    EXPECT_FALSE(list->conversationViewer());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>

#include "ChatMessagesTestSupport.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Page/ZUNChatDateCell.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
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
    return text->label()->text().value_or("") + (cell->bounds().size.height == height ? "" : "!");
}

}  // namespace

// The page over a chat store whose peer is "peer" on the chat domain.
class ZUNChatViewControllerTest : public ChatMessagesTest {
protected:
    void SetUp() override {
        ChatMessagesTest::SetUp();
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
    const Case cases[] = {
        {"an hour later joins the group", {{"a", 0}}, [this] { incoming("b", "b", 3600); }, {"date", "a", "b"}},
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

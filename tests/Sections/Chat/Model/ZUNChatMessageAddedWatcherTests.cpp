#include <gtest/gtest.h>

#include "ChatMessagesTestSupport.h"
#include "Sections/Chat/Model/ZUNChatMessageAddedWatcher.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"

class ZUNChatMessageAddedWatcherTest : public ChatMessagesTest {
protected:
    void incomingFrom(const std::string& peer, const std::string& id) {
        store("<message xmlns='jabber:client' from='" + peer + "/desk' to='me@chat.test/phone' type='chat' id='" + id +
              "'><body>hi</body></message>");
    }
};

// Only the watched conversation's additions count, and only while the
// watcher lives.
TEST_F(ZUNChatMessageAddedWatcherTest, CallsForEachMessageAddedToItsConversationWhileItLives) {
    auto manager = WrenletMessageManager::managerWithClient(client);
    int added = 0;
    auto watcher = ZUNChatMessageAddedWatcher::watch(*manager, WrenletAccount::accountWithString("peer@chat.test"), 1,
                                                     [&added] { ++added; });
    ASSERT_TRUE(watcher);
    incomingFrom("peer@chat.test", "m1");
    EXPECT_EQ(added, 1);
    incomingFrom("other@chat.test", "m2");
    EXPECT_EQ(added, 1);
    incomingFrom("peer@chat.test", "m3");
    EXPECT_EQ(added, 2);
    watcher.reset();
    incomingFrom("peer@chat.test", "m4");
    EXPECT_EQ(added, 2);
}

#include <gtest/gtest.h>

#include <set>

#include "Wrenlet/Account/WrenletAccount.h"

TEST(WrenletAccount, FactoriesAndParts) {
    struct Case {
        const char* name;
        std::shared_ptr<WrenletAccount> account;
        std::string user, domain, full, jid;
    };
    const Case cases[] = {
        {"user and domain", WrenletAccount::accountWithUser("u1001", "chat.test"), "u1001", "chat.test",
         "u1001@chat.test", "u1001@chat.test"},
        {"parts are normalised", WrenletAccount::accountWithUser("Alice", "Chat.TEST"), "alice", "chat.test",
         "alice@chat.test", "alice@chat.test"},
        {"group", WrenletAccount::accountWithGroup("g42", "chat.test"), "g42", "conference.chat.test",
         "g42@conference.chat.test", "g42@conference.chat.test"},
        {"string keeps the resource", WrenletAccount::accountWithString("bob@chat.test/desk"), "bob", "chat.test",
         "bob@chat.test", "bob@chat.test/desk"},
        {"domain only", WrenletAccount::accountWithString("chat.test"), "", "chat.test", "chat.test", "chat.test"},
        {"empty domain", WrenletAccount::accountWithUser("u1", ""), "", "", "", ""},
        {"group on an empty domain", WrenletAccount::accountWithGroup("g1", ""), "", "", "", ""},
        {"refused part", WrenletAccount::accountWithUser("a@b", "chat.test"), "", "", "", ""},
        {"nothing to parse", WrenletAccount::accountWithString(""), "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.account);  // the factories always give an account
        EXPECT_EQ(c.account->user(), c.user);
        EXPECT_EQ(c.account->domain(), c.domain);
        EXPECT_EQ(c.account->full(), c.full);
        EXPECT_EQ(c.account->xmppJID() ? c.account->xmppJID()->full() : "", c.jid);
    }
    const auto wrapped = WrenletAccount::accountWithXMPPJID(XMPPJID::jidWithString("carol@chat.test/pad"));
    EXPECT_EQ(wrapped->xmppJID()->resource(), "pad");
    EXPECT_EQ(wrapped->full(), "carol@chat.test");
}

TEST(WrenletAccount, EqualityLooksAtTheBareAddressOnly) {
    const auto plain = WrenletAccount::accountWithUser("bob", "chat.test");
    const auto withResource = WrenletAccount::accountWithString("bob@chat.test/desk");
    const auto other = WrenletAccount::accountWithUser("bob", "other.test");
    const auto noAddress = WrenletAccount::accountWithUser("bob", "");
    EXPECT_TRUE(plain->isEqualToAccount(withResource));
    EXPECT_TRUE(withResource->isEqualToAccount(plain));
    EXPECT_FALSE(plain->isEqualToAccount(other));
    EXPECT_FALSE(plain->isEqualToAccount(nullptr));
    EXPECT_FALSE(noAddress->isEqualToAccount(noAddress));  // not even itself
    EXPECT_FALSE(plain->isEqualToAccount(noAddress));

    // Equal accounts stay distinct keys: containers compare by identity.
    std::set<std::shared_ptr<WrenletAccount>> keys{plain, WrenletAccount::accountWithUser("bob", "chat.test")};
    EXPECT_EQ(keys.size(), 2u);

    // The address can be replaced; the parts follow it.
    plain->setXmppJID(XMPPJID::jidWithString("dave@chat.test"));
    EXPECT_EQ(plain->full(), "dave@chat.test");
    EXPECT_FALSE(plain->isEqualToAccount(withResource));
}

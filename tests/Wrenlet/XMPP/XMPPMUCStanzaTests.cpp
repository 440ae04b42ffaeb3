#include <gtest/gtest.h>

#include <string>

#include "PlatformTest.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"
#include "Wrenlet/XMPP/XMPPParser.h"

namespace {

// One stanza written as text, read back through the stream parser.
XMPPElement::Ptr mucStanzaTestParse(const std::string& text) {
    XMPPElement::Ptr out;
    XMPPParser parser;
    parser.onElement = [&](XMPPElement::Ptr element) { out = element; };
    parser.parseData(
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>" + text);
    return out;
}

constexpr const char* kMUCUser = "xmlns='http://jabber.org/protocol/muc#user'";

std::string roomPresence(const std::string& typeAttribute, const std::string& x) {
    return "<presence from='lobby@conference.chat.test/bob' " + typeAttribute + ">" + x + "</presence>";
}

}  // namespace

TEST(XMPPMUCStanza, PresenceActionsAndTheirDetails) {
    struct Case {
        const char* name;
        std::string stanza;
        unsigned action;
        std::optional<std::string> newNickname = std::nullopt;
        std::optional<std::string> kickActor = std::nullopt;
        std::optional<std::string> destroyOperator = std::nullopt;
        bool mine = false;
    };
    const std::string x = std::string("<x ") + kMUCUser + ">";
    const Case cases[] = {
        {"no type is available", roomPresence("", x + "<item role='participant'/></x>"), 1},
        {"subscribe is neither", roomPresence("type='subscribe'", ""), 0},
        {"error is neither", roomPresence("type='error'", ""), 0},
        {"plain leave", roomPresence("type='unavailable'", x + "<item role='none'/></x>"), 2},
        {"leave without muc#user", roomPresence("type='unavailable'", ""), 2},
        {"type in any case", roomPresence("type='Unavailable'", ""), 2},
        {"own presence", roomPresence("type='available'", x + "<status code='110'/></x>"), 1, {}, {}, {}, true},
        {"nick change", roomPresence("type='unavailable'", x + "<item nick='bobby'/><status code='303'/></x>"), 3,
         "bobby"},
        {"kick",
         roomPresence("type='unavailable'", x + "<item><actor nick='alice'/></item><status code='307'/></x>"),
         5,
         {},
         "alice"},
        {"kick by an actor without nick",
         roomPresence("type='unavailable'", x + "<item><actor jid='a@chat.test'/></item><status code='307'/></x>"), 5},
        {"own kick",
         roomPresence("type='unavailable'", x + "<status code='110'/><status code='307'/></x>"),
         5,
         {},
         {},
         {},
         true},
        {"destroy wins over kick",
         roomPresence("type='unavailable'", x + "<destroy operator='carol@chat.test'/><status code='307'/></x>"),
         4,
         {},
         {},
         "carol@chat.test"},
        {"first of 303 and 307", roomPresence("type='unavailable'", x + "<status code='303'/><status code='307'/></x>"),
         3},
        {"first of 307 and 303", roomPresence("type='unavailable'", x + "<status code='307'/><status code='303'/></x>"),
         5},
        {"status in another namespace",
         roomPresence("type='unavailable'", "<x xmlns='urn:other'><status code='307'/></x>"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = mucStanzaTestParse(c.stanza);
        ASSERT_TRUE(element);
        const XMPPPresence presence(element);
        EXPECT_EQ(presence.mucAction(), c.action);
        EXPECT_EQ(presence.newNickname(), c.newNickname);
        EXPECT_EQ(presence.kickActor(), c.kickActor);
        EXPECT_EQ(presence.destroyOperator(), c.destroyOperator);
        EXPECT_EQ(presence.isMyPresence(), c.mine);
        EXPECT_EQ(presence.nickname(), "bob");
    }
    EXPECT_EQ(XMPPPresence(mucStanzaTestParse("<presence from='lobby@conference.chat.test'/>")).nickname(), "");
    EXPECT_EQ(XMPPPresence(nullptr).mucAction(), 0u);
}

TEST(XMPPMUCStanza, MessageInvitationsDeclinationsAndOwnEchoes) {
    const std::string x = std::string("<x ") + kMUCUser + ">";
    const auto mediated = XMPPMessage(mucStanzaTestParse(
        "<message from='lobby@conference.chat.test'>" + x +
        "<invite from='alice@chat.test/phone' to='bob@chat.test'><reason>come</reason></invite></x></message>"));
    EXPECT_TRUE(mediated.isGroupInvitaion());
    EXPECT_FALSE(mediated.isGroupDeclination());
    EXPECT_EQ(mediated.inviteFromJID()->full(), "alice@chat.test/phone");
    EXPECT_EQ(mediated.inviteToJID()->full(), "bob@chat.test");
    EXPECT_FALSE(mediated.declineFromJID());

    const auto direct = XMPPMessage(mucStanzaTestParse(
        "<message from='alice@chat.test'><x xmlns='jabber:x:conference' jid='lobby@conference.chat.test'/></message>"));
    EXPECT_TRUE(direct.isGroupInvitaion());
    EXPECT_FALSE(direct.inviteFromJID());  // no muc#user invite child

    const auto declined = XMPPMessage(mucStanzaTestParse("<message from='lobby@conference.chat.test'>" + x +
                                                         "<decline from='bob@chat.test' to='alice@chat.test'/></x>"
                                                         "</message>"));
    EXPECT_TRUE(declined.isGroupDeclination());
    EXPECT_FALSE(declined.isGroupInvitaion());
    EXPECT_EQ(declined.declineFromJID()->full(), "bob@chat.test");
    EXPECT_EQ(declined.declineToJID()->full(), "alice@chat.test");

    const auto notAnonymous = mucStanzaTestParse("<message type='groupchat' from='lobby@conference.chat.test'>" + x +
                                                 "<status code='100'/><status code='110'/></x></message>");
    EXPECT_TRUE(XMPPMessage(notAnonymous).isGroupNotAnonymousNotification());
    EXPECT_TRUE(XMPPMessage(notAnonymous).isMyMessage());
    notAnonymous->addAttribute("type", "chat");
    EXPECT_FALSE(XMPPMessage(notAnonymous).isGroupNotAnonymousNotification());

    const auto plain = XMPPMessage(mucStanzaTestParse("<message type='chat'><body>hi</body></message>"));
    EXPECT_FALSE(plain.isGroupInvitaion());
    EXPECT_FALSE(plain.isGroupDeclination());
    EXPECT_FALSE(plain.isMyMessage());
    EXPECT_FALSE(plain.inviteToJID());
}

TEST(XMPPMUCStanza, ServicePrefixNameAndGroupJIDs) {
    auto muc = std::make_shared<XMPPMUC>();
    EXPECT_EQ(muc->mucServicePrefix(), "conference");
    muc->setMucServicePrefix("");
    EXPECT_EQ(muc->mucServicePrefix(), "conference");  // unset reads as the default
    // Without a stream (or before it has a JID) there is no service and no group JID.
    EXPECT_EQ(muc->mucServiceName(), "");
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@conference.chat.test")));

    auto stream = XMPPStream::stream();
    ASSERT_TRUE(muc->activate(stream));
    EXPECT_EQ(muc->mucServiceName(), "");
    stream->setMyJID(*XMPPJID::jidWithString("alice@chat.test/phone"));
    EXPECT_EQ(muc->mucServiceName(), "conference.chat.test");
    EXPECT_TRUE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@conference.chat.test/bob")));
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("bob@chat.test")));
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@conference.other.test")));
    muc->setMucServicePrefix("Rooms");  // compared as written: case matters
    EXPECT_EQ(muc->mucServiceName(), "Rooms.chat.test");
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@rooms.chat.test")));
    muc->deactivate();
}

/*
 * Checks how group chat stanzas are read, without any server or network. Stanzas are written as
 * text, turned into elements by a real stream parser, then wrapped in XMPPPresence or XMPPMessage
 * and asked about their meaning. A further test follows the service name as a stream gains a JID
 * and the prefix changes. The last one feeds presences straight into a single XMPPRoom, whose
 * state carries over from row to row, and compares what its delegate hears after the main queue
 * has drained.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTest.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"
#include "Wrenlet/XMPP/XMPPParser.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {

// One stanza written as text, read back through the stream parser.
XMPPElement::Ptr mucStanzaTestParse(const std::string& text) {
    // Stays null when the text yields no complete element, which is why the table loops assert on
    // the result before using it. If the text held several stanzas, the last one would be
    // returned.
    XMPPElement::Ptr out;
    XMPPParser parser;
    parser.onElement = [&](XMPPElement::Ptr element) { out = element; };
    // The stream tag is opened but not closed, so the stanza is its direct child, the level at
    // which a live stream delivers elements. It also supplies the jabber:client namespace, which
    // the stanzas therefore need not declare.
    parser.parseData(
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>" + text);
    return out;
}

constexpr const char* kMUCUser = "xmlns='http://jabber.org/protocol/muc#user'";

// typeAttribute is the whole attribute text, such as type='error', not just its value; an empty
// string leaves the attribute out altogether. The default sender is the occupant bob, which
// matches the default nickname in the first table.
std::string roomPresence(const std::string& typeAttribute, const std::string& x,
                         const std::string& from = "lobby@conference.chat.test/bob") {
    return "<presence from='" + from + "' " + typeAttribute + ">" + x + "</presence>";
}

// What a room sends about itself (ejabberd does on entry and leave): from the
// bare room address, with its entity capabilities.
constexpr const char* kRoomCaps =
    "<c xmlns='http://jabber.org/protocol/caps' hash='sha-1' node='http://www.process-one.net/en/ejabberd/' "
    "ver='abc='/>";

}  // namespace

// The action numbers, as the rows show them: 0 for neither arrival nor departure, 1 available, 2
// plain leave, 3 nickname change, 4 room destroyed, 5 kick.
TEST(XMPPMUCStanza, PresenceActionsAndTheirDetails) {
    // Rows are filled by position, so a new field belongs at the end or every row shifts. Fields
    // left out take the defaults here, and {} in an optional's place means that no value is
    // expected.
    struct Case {
        const char* name;
        std::string stanza;
        unsigned action;
        std::optional<std::string> newNickname = std::nullopt;
        std::optional<std::string> kickActor = std::nullopt;
        std::optional<std::string> destroyOperator = std::nullopt;
        bool mine = false;
        std::string nickname = "bob";
        bool fromRoomItself = false;
    };
    // Left open on purpose: each row that uses it appends its children and the closing tag itself.
    const std::string x = std::string("<x ") + kMUCUser + ">";
    // For an unavailable presence the details decide the action. With status codes 303 and 307
    // both present, the one written first wins: 303 then 307 gives 3, the reverse gives 5. A
    // destroy element beats a 307 beside it and gives 4. A 307 inside an x element of another
    // namespace is ignored, which leaves a plain 2.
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
        // The room's own presence: no occupant, no nickname.
        {"the room's own presence, available",
         roomPresence("", kRoomCaps, "lobby@conference.chat.test"),
         1,
         {},
         {},
         {},
         false,
         "",
         true},
        {"the room's own presence, unavailable",
         roomPresence("type='unavailable'", kRoomCaps, "lobby@conference.chat.test"),
         2,
         {},
         {},
         {},
         false,
         "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = mucStanzaTestParse(c.stanza);
        // A failed assertion here ends the whole test, so later rows do not run; the trace above
        // names the row.
        ASSERT_TRUE(element);
        const XMPPPresence presence(element);
        EXPECT_EQ(presence.mucAction(), c.action);
        // Comparing optionals also checks absence: a plain leave must give no new nickname, no
        // kick actor and no destroy operator, rather than empty strings.
        EXPECT_EQ(presence.newNickname(), c.newNickname);
        EXPECT_EQ(presence.kickActor(), c.kickActor);
        EXPECT_EQ(presence.destroyOperator(), c.destroyOperator);
        EXPECT_EQ(presence.isMyPresence(), c.mine);
        EXPECT_EQ(presence.nickname(), c.nickname);
        EXPECT_EQ(presence.isFromRoomItself(), c.fromRoomItself);
    }
    // A bare room address has no resource, hence no nickname. A presence built on a null element
    // must still answer, with action 0.
    EXPECT_EQ(XMPPPresence(mucStanzaTestParse("<presence from='lobby@conference.chat.test'/>")).nickname(), "");
    EXPECT_EQ(XMPPPresence(nullptr).mucAction(), 0u);
}

TEST(XMPPMUCStanza, MessageInvitationsDeclinationsAndOwnEchoes) {
    const std::string x = std::string("<x ") + kMUCUser + ">";
    // In a mediated invitation the sender of the message is the room; the person who invites is
    // named by the from attribute of the inner invite element, and that is what inviteFromJID must
    // return.
    const auto mediated = XMPPMessage(mucStanzaTestParse(
        "<message from='lobby@conference.chat.test'>" + x +
        "<invite from='alice@chat.test/phone' to='bob@chat.test'><reason>come</reason></invite></x></message>"));
    EXPECT_TRUE(mediated.isGroupInvitaion());
    EXPECT_FALSE(mediated.isGroupDeclination());
    EXPECT_EQ(mediated.inviteFromJID()->full(), "alice@chat.test/phone");
    EXPECT_EQ(mediated.inviteToJID()->full(), "bob@chat.test");
    EXPECT_FALSE(mediated.declineFromJID());

    // A direct invitation comes from the inviter and carries the room in the jid attribute of an x
    // element in another namespace. It counts as an invitation all the same.
    const auto direct = XMPPMessage(mucStanzaTestParse(
        "<message from='alice@chat.test'><x xmlns='jabber:x:conference' jid='lobby@conference.chat.test'/></message>"));
    EXPECT_TRUE(direct.isGroupInvitaion());
    EXPECT_FALSE(direct.inviteFromJID());  // no muc#user invite child

    // A decline sits in the same muc#user element as an invite would, so the child's name alone
    // has to tell the two apart.
    const auto declined = XMPPMessage(mucStanzaTestParse("<message from='lobby@conference.chat.test'>" + x +
                                                         "<decline from='bob@chat.test' to='alice@chat.test'/></x>"
                                                         "</message>"));
    EXPECT_TRUE(declined.isGroupDeclination());
    EXPECT_FALSE(declined.isGroupInvitaion());
    EXPECT_EQ(declined.declineFromJID()->full(), "bob@chat.test");
    EXPECT_EQ(declined.declineToJID()->full(), "alice@chat.test");

    // Two status codes share one x element, and each query must find its own: 100 for the notice
    // that the room is not anonymous, 110 for the user's own message.
    const auto notAnonymous = mucStanzaTestParse("<message type='groupchat' from='lobby@conference.chat.test'>" + x +
                                                 "<status code='100'/><status code='110'/></x></message>");
    EXPECT_TRUE(XMPPMessage(notAnonymous).isGroupNotAnonymousNotification());
    EXPECT_TRUE(XMPPMessage(notAnonymous).isMyMessage());
    // Edits the parsed element in place. Status 100 is still there, so only the type can turn the
    // next answer to false: the notice counts for groupchat messages alone.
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
    // Activated before the stream has a JID, to show that the name is not fixed at activation: it
    // is empty now and appears once the JID is set.
    ASSERT_TRUE(muc->activate(stream));
    EXPECT_EQ(muc->mucServiceName(), "");
    stream->setMyJID(*XMPPJID::jidWithString("alice@chat.test/phone"));
    EXPECT_EQ(muc->mucServiceName(), "conference.chat.test");
    // An occupant's address, with its resource, counts as a group JID too. The domain must match
    // in full, so the same prefix on other.test does not count.
    EXPECT_TRUE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@conference.chat.test/bob")));
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("bob@chat.test")));
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@conference.other.test")));
    muc->setMucServicePrefix("Rooms");  // compared as written: case matters
    EXPECT_EQ(muc->mucServiceName(), "Rooms.chat.test");
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("lobby@rooms.chat.test")));
    // Detaches the module from the stream before both go out of scope.
    muc->deactivate();
}

namespace {

// Turns each callback into a short string in one list, so a row can check which callbacks came, in
// which order and with which nickname.
class XMPPRoomPresenceRecorder : public XMPPRoomDelegate {
public:
    void xmppRoomDidJoin(XMPPRoom&) override { events.push_back("join"); }
    void xmppRoomDidLeave(XMPPRoom&) override { events.push_back("leave"); }
    void xmppRoomDidFailToJoin(XMPPRoom&, XMPPElement::Ptr) override { events.push_back("fail"); }
    void xmppRoomOccupantDidJoin(XMPPRoom&, const std::string& nickname, XMPPElement::Ptr) override {
        events.push_back("occupant-join:" + nickname);
    }
    void xmppRoomOccupantDidLeave(XMPPRoom&, const std::string& nickname, XMPPElement::Ptr) override {
        events.push_back("occupant-leave:" + nickname);
    }
    std::vector<std::string> events;  // main thread
};

// Adds nothing to PlatformTest; it gives the test below a suite name of its own and the use of
// runUntilIdle.
class XMPPRoomPresences : public PlatformTest {};

}  // namespace

// The room-presence table: each presence a room receives, in order, and what
// the room reports for it. The room's own presence (from the bare room
// address, as ejabberd sends it on entry and leave) is never an occupant.
TEST_F(XMPPRoomPresences, OccupantsAreReportedAndTheRoomItselfIsNot) {
    // The events are the complete list expected for that one stanza; an empty list means the room
    // must stay silent.
    struct Case {
        const char* name;
        std::string stanza;
        std::vector<std::string> events;
    };
    const std::string x = std::string("<x ") + kMUCUser + ">";
    const std::string room = "lobby@conference.chat.test";
    // The order of the rows matters, because they all go to the same room object. The second row
    // joins it as alice through status 110, the occupant rows need that join, and the row before
    // last leaves again, so that the final error meets a room that is not joined.
    const Case cases[] = {
        {"the room's own presence before the join", roomPresence("", kRoomCaps, room), {}},
        {"own presence: joined", roomPresence("", x + "<status code='110'/></x>", room + "/alice"), {"join"}},
        {"the room's own presence, available", roomPresence("", kRoomCaps, room), {}},
        {"an occupant joins", roomPresence("", x + "<item role='participant'/></x>"), {"occupant-join:bob"}},
        {"the room's own presence, unavailable", roomPresence("type='unavailable'", kRoomCaps, room), {}},
        {"the room's own presence, no type and no children", roomPresence("", "", room), {}},
        {"an occupant leaves",
         roomPresence("type='unavailable'", x + "<item role='none'/></x>"),
         {"occupant-leave:bob"}},
        {"another room's presence", roomPresence("", "", "other@conference.chat.test/carol"), {}},
        {"own presence: left",
         roomPresence("type='unavailable'", x + "<status code='110'/></x>", room + "/alice"),
         {"leave"}},
        // A refusal may come from the room itself: it still fails the join.
        {"an error from the room itself before a join", roomPresence("type='error'", "", room), {"fail"}},
    };
    // The stream only serves as an argument here: the room is not activated on it, and nothing
    // connects.
    auto stream = XMPPStream::stream();
    auto roomModule = std::make_shared<XMPPRoom>(*XMPPJID::jidWithString(room));
    auto recorder = std::make_shared<XMPPRoomPresenceRecorder>();
    roomModule->addDelegate(recorder, dispatch_get_main_queue());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = mucStanzaTestParse(c.stanza);
        ASSERT_TRUE(element);
        // Cleared for each row, so that events of earlier rows cannot satisfy or spoil this one.
        recorder->events.clear();
        roomModule->xmppStreamDidReceivePresence(*stream, element);
        // Delegate calls are queued on the main queue. Comparing before it has drained would find
        // an empty list, and the rows that expect silence would pass without proving anything.
        runUntilIdle();
        EXPECT_EQ(recorder->events, c.events);
    }
}

/*
 * Checks the pieces of the XMPP client that work without a connection: the SASL messages, the
 * ordering and parsing of SRV records, the redaction of logged XML and the tracking of pending
 * requests. The SASL, resolver and logging tests feed fixed input to the code and compare results,
 * with randomness passed in as a callback where order depends on it. The tracker tests run on the
 * fixture's clock: advance() moves time on, and runUntilIdle() then lets the blocks queued on the
 * main queue run. Their callbacks append to a vector, so both the number and the order of calls
 * are checked.
 */
#include <gtest/gtest.h>

#include <arpa/nameser.h>

#include <map>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData+Base64.h"
#include "PlatformTest.h"
#include "Wrenlet/XMPP/XMPPIDTracker.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPParser.h"
#include "Wrenlet/XMPP/XMPPSASL.h"
#include "Wrenlet/XMPP/XMPPSRVResolver.h"

TEST(XMPPSASL, SCRAMSHA1MatchesTheRFCExample) {
    // RFC 5802, section 5.
    XMPPSCRAMSHA1 scram("user", "pencil", "fyko+d2lbbFgONRv9qkxdawL");
    // The calls follow the order of the exchange on one object: first message, final message, then
    // the server's signature. Each step builds on the values of the one before, so the steps can't
    // be checked separately on new objects.
    EXPECT_EQ(scram.clientFirstMessage(), "n,,n=user,r=fyko+d2lbbFgONRv9qkxdawL");
    const auto final =
        scram.clientFinalMessage("r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,s=QSXCR+Q6sek8bf92,i=4096");
    ASSERT_TRUE(final);
    EXPECT_EQ(*final, "c=biws,r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,p=v0X8v3Bz2T0CJGbJQyF0X+HI4Ts=");
    EXPECT_TRUE(scram.verifyServerFinal("v=rmF9pqV8S7suAoZWja4dJRkFsKQ="));
    // The signature accepted above with only its last character changed, from "=" to "X", so a
    // comparison that stops early or ignores the padding would be noticed here.
    EXPECT_FALSE(scram.verifyServerFinal("v=rmF9pqV8S7suAoZWja4dJRkFsKQX"));
    // A server error comes in place of a signature and must count as a failed verification,
    // although the exchange before it was correct.
    EXPECT_FALSE(scram.verifyServerFinal("e=invalid-proof"));
}

TEST(XMPPSASL, SCRAMRefusesBadChallenges) {
    // The client nonce is "abc" in each round. From the third row on the server nonce is "abcdef",
    // which extends it properly, so such a row can only be refused for the defect its own text
    // shows.
    const std::vector<std::string> challenges = {
        "r=othernonce,s=QSXCR+Q6sek8bf92,i=4096",    // does not extend our nonce
        "r=abc,s=QSXCR+Q6sek8bf92,i=4096",           // exactly our nonce, nothing added
        "r=abcdef,s=QSXCR+Q6sek8bf92,i=0",           // no iterations
        "r=abcdef,s=QSXCR+Q6sek8bf92,i=99999999",    // a denial of service
        "r=abcdef,s=QSXCR+Q6sek8bf92,i=12x",         //
        "r=abcdef,s=!!!,i=4096",                     // salt not Base64
        "r=abcdef,i=4096",                           // no salt
        "m=ext,r=abcdef,s=QSXCR+Q6sek8bf92,i=4096",  // a mandatory extension
    };
    for (const auto& challenge : challenges) {
        // A new object for each challenge keeps one refusal from influencing the next. The first
        // message is produced before the challenge is answered, as in a real exchange.
        XMPPSCRAMSHA1 scram("user", "pencil", "abc");
        scram.clientFirstMessage();
        EXPECT_FALSE(scram.clientFinalMessage(challenge)) << challenge;
        // After a refused challenge there is no expected signature to compare with, so whatever
        // the server sends next must fail too.
        EXPECT_FALSE(scram.verifyServerFinal("v=anything"));
    }
    // Names with "=" and "," are escaped.
    XMPPSCRAMSHA1 scram("a=b,c", "x", "n");
    // The comma separates SCRAM attributes and "=" introduces an escape, so both must be replaced
    // in a name: "a=b,c" becomes "a=3Db=2Cc".
    EXPECT_EQ(scram.clientFirstMessage(), "n,,n=a=3Db=2Cc,r=n");
    // The explicit length of 4 is needed because the literal begins with a NUL byte; built from
    // the pointer alone, the expected string would be empty.
    EXPECT_EQ(XMPPPlainAuthenticationMessage("u", "p"), std::string("\0u\0p", 4));
}

TEST(XMPPSRVResolver, OrdersByPriorityThenWeight) {
    // The records are listed out of order on purpose. The port numbers differ, but only the
    // targets are compared below.
    const std::vector<XMPPSRVRecord> records = {
        {20, 0, 1, "c"}, {10, 60, 2, "a"}, {10, 40, 3, "b"}, {10, 0, 4, "z"}, {30, 5, 5, "d"},
    };
    struct Case {
        std::vector<uint32_t> picks;  // answers of random(), in order
        std::vector<std::string> order;
    };
    // Priority 10 holds z (weight 0, listed first), a (60), b (40): sums 0, 60, 100.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0}, {"z", "a", "b", "c", "d"}},     // 0 picks the weight-0 record
        {{1, 0, 0, 0, 0}, {"a", "z", "b", "c", "d"}},     // 1..60: a
        {{61, 0, 0, 0, 0}, {"b", "z", "a", "c", "d"}},    // 61..100: b
        {{100, 60, 0, 0, 0}, {"b", "a", "z", "c", "d"}},  // then z (0), a (60): 60 picks a
    };
    for (const auto& c : cases) {
        std::size_t at = 0;
        // The callback receives the total weight of the records still to be placed in a priority
        // and answers with a number from 0 to that total, both included. The record chosen is the
        // first whose running sum reaches the number: with sums 0, 60 and 100, the answer 61
        // passes z and a and picks b.
        const auto sorted = XMPPSRVResolver::sortRecords(records, [&](uint32_t total) {
            // Once the scripted answers are used up the callback returns 0, so extra calls can't
            // read past the end of the vector.
            const uint32_t pick = at < c.picks.size() ? c.picks[at] : 0;
            ++at;
            EXPECT_LE(pick, total);
            return pick;
        });
        std::vector<std::string> order;
        for (const auto& r : sorted) order.push_back(r.target);
        EXPECT_EQ(order, c.order);
    }
    // With real randomness the weights show: a (60) leads b (40) more often, never the lower priority.
    std::map<std::string, int> first;
    // Two thousand rounds make the ratio stable. The answers run from 0 to 100, and 0 to 90 pick
    // "heavy", 91 to 100 "light", so about 1800 rounds should start with "heavy" after "top".
    // Asking only for more than three times as many leaves a wide margin for chance.
    for (int i = 0; i < 2000; ++i) {
        const auto sorted =
            XMPPSRVResolver::sortRecords({{10, 90, 1, "heavy"}, {10, 10, 2, "light"}, {5, 1, 3, "top"}},
                                         [](uint32_t n) { return static_cast<uint32_t>(std::rand()) % (n + 1); });
        ASSERT_EQ(sorted[0].target, "top");
        ++first[sorted[1].target];
    }
    EXPECT_GT(first["heavy"], first["light"] * 3);
}

namespace {

// A DNS answer with SRV records, written by hand.
std::vector<unsigned char> xmppSRVAnswer(const std::vector<XMPPSRVRecord>& records) {
    // The fixed 12-byte DNS header announces one question and as many answers as there are
    // records. The answer count is written in its low byte only, so this helper can describe at
    // most 255 records.
    std::vector<unsigned char> m = {0x12, 0x34, 0x81, 0x80, 0, 1, 0, static_cast<unsigned char>(records.size()),
                                    0,    0,    0,    0};
    // Writes a name as DNS labels, each a length byte followed by its characters, and ends it with
    // a zero byte. "a.x.test" takes 2 + 2 + 5 + 1 = 10 bytes. An empty text writes just the zero
    // byte, which is the root name ".".
    auto name = [&](const std::string& text) {
        std::size_t at = 0;
        while (at < text.size()) {
            // Without another dot, find() returns npos and the minimum turns that into the end of
            // the text. After the last label the position is one past the size, which ends the
            // loop.
            const auto dot = std::min(text.find('.', at), text.size());
            m.push_back(static_cast<unsigned char>(dot - at));
            m.insert(m.end(), text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(dot));
            at = dot + 1;
        }
        m.push_back(0);
    };
    // DNS numbers are sent with the high byte first; the second cast drops everything above the
    // low 8 bits.
    auto u16 = [&](unsigned v) {
        m.push_back(static_cast<unsigned char>(v >> 8));
        m.push_back(static_cast<unsigned char>(v));
    };
    name("_xmpp-client._tcp.x.test");
    u16(ns_t_srv);
    u16(ns_c_in);
    for (const auto& r : records) {
        // A compression pointer: the two top bits mark it as one, and the rest is the offset 12,
        // where the question's name starts directly after the header. Changing the header's size
        // or moving the question would break it.
        u16(0xC00C);  // the question's name
        u16(ns_t_srv);
        u16(ns_c_in);
        // The time to live is a 32-bit field, written here as two halves: 0 and 300 make 300
        // seconds.
        u16(0);
        u16(300);
        // The data length is known only after the target has been written, so two bytes are
        // reserved and filled in afterwards. The subtraction of 2 leaves out the length field
        // itself: for "a.x.test" it is 6 bytes of numbers plus 10 of name, 16.
        const std::size_t lengthAt = m.size();
        u16(0);
        u16(r.priority);
        u16(r.weight);
        u16(r.port);
        name(r.target);
        const std::size_t length = m.size() - lengthAt - 2;
        m[lengthAt] = static_cast<unsigned char>(length >> 8);
        m[lengthAt + 1] = static_cast<unsigned char>(length);
    }
    return m;
}

}  // namespace

TEST(XMPPSRVResolver, ParsesAnswersAndRefusals) {
    const std::vector<XMPPSRVRecord> records = {{10, 5, 5222, "a.x.test"}, {20, 0, 5223, "b.x.test"}};
    const auto answer = xmppSRVAnswer(records);
    const auto parsed = XMPPSRVResolver::parseAnswer(answer.data(), answer.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->records, records);
    EXPECT_FALSE(parsed->serviceRefused);
    // A lone "." target: no service at all.
    const auto refusal = xmppSRVAnswer({{0, 0, 0, ""}});
    const auto refused = XMPPSRVResolver::parseAnswer(refusal.data(), refusal.size());
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->serviceRefused);
    EXPECT_TRUE(refused->records.empty());
    // Truncated answers are malformed, not half-read.
    for (std::size_t cut = 1; cut < answer.size(); cut += 7) {
        EXPECT_FALSE(XMPPSRVResolver::parseAnswer(answer.data(), answer.size() - cut)) << cut;
    }
}

TEST(XMPPLogging, RedactsSecretsAndBodies) {
    auto auth = XMPPElement::elementWithName("auth", "urn:ietf:params:xml:ns:xmpp-sasl", "AHVzZXIAcGFzcw==");
    auth->addAttribute("mechanism", "PLAIN");
    EXPECT_EQ(XMPPRedactedString(*auth),
              "<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">[redacted 16 bytes]</auth>");
    // A carbon copy's inner body too.
    auto message = XMPPElement::elementWithName("message");
    auto received = XMPPElement::elementWithName("received", "urn:xmpp:carbons:2");
    auto forwarded = XMPPElement::elementWithName("forwarded", "urn:xmpp:forward:0");
    auto inner = XMPPElement::elementWithName("message");
    inner->addChild(XMPPElement::elementWithName("body", "", "private words"));
    forwarded->addChild(inner);
    received->addChild(forwarded);
    message->addChild(received);
    message->addAttribute("resume_token", "tok");
    const auto line = XMPPRedactedString(*message);
    EXPECT_EQ(line.find("private"), std::string::npos) << line;
    // The closing quote is part of the search because the attribute name resume_token itself
    // contains "tok"; the bare word would be found even in a correctly redacted line.
    EXPECT_EQ(line.find("tok\""), std::string::npos) << line;
    EXPECT_NE(line.find("[redacted 13 bytes]"), std::string::npos) << line;
    // This variant takes the raw text of a stream header, which has no end tag and so isn't a
    // complete element. The quotes stay as they were written, and the value is replaced up to its
    // closing quote, entity included.
    EXPECT_EQ(XMPPRedactedHeader("<stream:stream to='x' resume_token='abc&amp;d'>"),
              "<stream:stream to='x' resume_token='[redacted]'>");
}

TEST(XMPPLogging, LogsTheOfferedSASLMechanismsButNoSASLPayload) {
    struct Case {
        const char* name;
        std::string xml;
        std::string line;
    };
    const std::string sasl = "urn:ietf:params:xml:ns:xmpp-sasl";
    const std::vector<Case> cases = {
        {"offered mechanisms",
         "<stream:features xmlns:stream='http://etherx.jabber.org/streams'><mechanisms xmlns='" + sasl +
             "'><mechanism>SCRAM-SHA-1</mechanism><mechanism>PLAIN</mechanism></mechanisms></stream:features>",
         "<stream:features xmlns:stream=\"http://etherx.jabber.org/streams\"><mechanisms xmlns=\"" + sasl +
             "\"><mechanism>SCRAM-SHA-1</mechanism><mechanism>PLAIN</mechanism></mechanisms></stream:features>"},
        {"a challenge", "<challenge xmlns='" + sasl + "'>cj1meWtvK2Q=</challenge>",
         "<challenge xmlns=\"" + sasl + "\">[redacted 12 bytes]</challenge>"},
        {"a response", "<response xmlns='" + sasl + "'>Yz1iaXdz</response>",
         "<response xmlns=\"" + sasl + "\">[redacted 8 bytes]</response>"},
        {"a success", "<success xmlns='" + sasl + "'>dj1ybUY5</success>",
         "<success xmlns=\"" + sasl + "\">[redacted 8 bytes]</success>"},
        // Only a mechanism inside the offer is a name.
        {"a mechanism element elsewhere", "<auth xmlns='" + sasl + "'><mechanism>c2VjcmV0</mechanism></auth>",
         "<auth xmlns=\"" + sasl + "\"><mechanism>[redacted 8 bytes]</mechanism></auth>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the parser, so the variable that the callback refers to outlives the
        // parser holding that callback.
        XMPPElement::Ptr element;
        XMPPParser parser;
        parser.onElement = [&](XMPPElement::Ptr e) { element = e; };
        // The opening tag stands in for the stream's root and is never closed. The parser then
        // reports the element that follows as a child of the stream, as it would on a live
        // connection.
        parser.parseData("<s xmlns='jabber:client'>" + c.xml);
        ASSERT_TRUE(element);
        EXPECT_EQ(XMPPRedactedString(*element), c.line);
    }
}

class XMPPIDTrackerTest : public PlatformTest {};

TEST_F(XMPPIDTrackerTest, AnswersOnlyFromTheAskedAddressAndTimesOut) {
    XMPPIDTracker tracker(dispatch_get_main_queue());
    const auto me = XMPPJID::jidWithString("me@x.test/r");
    std::vector<std::string> seen;
    tracker.addID(
        "1", "room@conference.x.test",
        [&](XMPPElement::Ptr answer) { seen.push_back(answer ? "1:answer" : "1:timeout"); }, 5);
    // This request names no address. The answer from mallory below must be refused for it as well,
    // so an empty address does not mean that anyone may answer.
    tracker.addID(
        "2", "", [&](XMPPElement::Ptr answer) { seen.push_back(answer ? "2:answer" : "2:timeout"); }, 5);
    auto answer = [](const std::string& id, const std::string& from) {
        auto iq = XMPPElement::elementWithName("iq");
        iq->addAttribute("type", "result");
        iq->addAttribute("id", id);
        if (!from.empty()) iq->addAttribute("from", from);
        return iq;
    };
    // A refused answer must leave the request pending: the proper answer to "1" two lines down
    // still finds it, and "2" is still there to time out.
    EXPECT_FALSE(tracker.invokeForElement(answer("1", "mallory@x.test"), me));
    EXPECT_FALSE(tracker.invokeForElement(answer("2", "mallory@x.test"), me));
    EXPECT_TRUE(tracker.invokeForElement(answer("1", "room@conference.x.test"), me));
    EXPECT_FALSE(tracker.invokeForElement(answer("1", "room@conference.x.test"), me));  // once
    EXPECT_EQ(seen, std::vector<std::string>{"1:answer"});
    // Six seconds pass both 5-second limits. "1" has been answered already, so only "2" may report
    // a time-out, which reaches its callback as a null answer.
    advance(6);
    runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"1:answer", "2:timeout"}));
    EXPECT_EQ(tracker.count(), 0u);
}

// An owner whose answers can no longer come times every request out at once,
// those without a time-out too; their time-outs' blocks, queued or not yet,
// call nothing again, and a request tracked from a callback stays.
TEST_F(XMPPIDTrackerTest, TimingOutAllCallsEachRequestBackOnce) {
    XMPPIDTracker tracker(dispatch_get_main_queue());
    std::vector<std::string> seen;
    const auto track = [&](const std::string& id, double timeout) {
        tracker.addID(
            id, "", [&seen, id](XMPPElement::Ptr answer) { seen.push_back(id + (answer ? ":answer" : ":timeout")); },
            timeout);
    };
    track("due", 5);
    track("later", 30);
    track("never", -1);
    // This callback adds a request while the tracker is still timing out the others. "new" must
    // survive that pass, which is why the count is 1 afterwards.
    tracker.addID(
        "again", "", [&](XMPPElement::Ptr) { track("new", 60); }, 40);
    advance(10);  // the first time-out's block is queued, not run
    tracker.timeOutAllIDs();
    EXPECT_EQ(seen, (std::vector<std::string>{"due:timeout", "later:timeout", "never:timeout"}));
    EXPECT_EQ(tracker.count(), 1u) << "the request tracked from a callback";
    runUntilIdle();
    // The clock now stands at 50 seconds, past the limits of 5, 30 and 40, so a left-over time-out
    // would show up as a second entry. "new" was added at 10 seconds with a limit of 60 and is due
    // only at 70.
    advance(40);
    runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"due:timeout", "later:timeout", "never:timeout"})) << "once each";
    // At 80 seconds "new" is overdue, which shows that a request added during the mass time-out
    // keeps a working time-out of its own.
    advance(30);
    runUntilIdle();
    EXPECT_EQ(seen.back(), "new:timeout");
}

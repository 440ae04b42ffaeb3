/*
 * Checks the XMPP element, stream parser and address types against hand-written XML and address
 * strings. Apart from the heap test, the parser tests go through one helper that wires the
 * parser's callbacks into a plain result and feeds the text whole or in equal pieces. Many run the
 * same text at several piece sizes, because the result must not depend on how the bytes were cut.
 * Streams are mostly built by appending to a shared header whose root stays open, so a test
 * decides itself whether and how the stream ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeapUsage.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPParser.h"

namespace {

// The root is left open on purpose: what a test appends is read as first-level elements until it
// adds the closing tag. The XML declaration in front is 21 characters long, a length the restart
// test relies on to skip it.
constexpr const char* kHeader =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "from='example.com' id='s1' version='1.0'>";

// What one run of the parser reported. A null root means that no header was reported, and an empty
// error means that onError was not called with a condition. If several errors came, the last one
// would stand here.
struct ParsedStream {
    XMPPElement::Ptr root;
    std::vector<XMPPElement::Ptr> elements;
    std::string error;
    std::string message;
    bool ended = false;
};

// A piece of 0 feeds the text in one call; otherwise each call gets that many bytes and the last
// one the rest, so 10 bytes in pieces of 7 arrive as 7 and 3. Pieces are cut by bytes and may
// split a tag or a UTF-8 sequence. The parser lives only for this call, so its restart count is
// handed out through the optional pointer.
ParsedStream parseStream(const std::string& text, std::size_t piece = 0, XMPPParser::Limits limits = {},
                         std::size_t* restarts = nullptr) {
    ParsedStream out;
    XMPPParser parser(limits);
    parser.onRoot = [&](XMPPElement::Ptr root) { out.root = root; };
    parser.onElement = [&](XMPPElement::Ptr element) { out.elements.push_back(element); };
    parser.onEnd = [&] { out.ended = true; };
    parser.onError = [&](const std::string& condition, const std::string& message) {
        out.error = condition;
        out.message = message;
    };
    if (piece == 0) {
        parser.parseData(text);
    } else {
        for (std::size_t at = 0; at < text.size(); at += piece) parser.parseData(text.substr(at, piece));
    }
    if (restarts) *restarts = parser.restarts();
    return out;
}

// First-level elements whose element and attribute names are new in each
// one, as a peer may send them; every few carries a namespace of its own.
std::string elementsWithNewNames(std::size_t first, std::size_t count) {
    std::string out;
    // Number 1 gives a message holding <e1 xmlns='urn:e' b1='1'>t1</e1>; number 5 gives <p5:x5>
    // with its own declaration of p5, an attribute p5:a5 and a child p5:y5. Each number yields
    // exactly one first-level element, so callers can compare their count with the number of
    // elements reported.
    for (std::size_t i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        if (i % 5 == 0) {
            out += "<p" + n + ":x" + n + " xmlns:p" + n + "='urn:n" + n + "' p" + n + ":a" + n + "='v&amp;" + n +
                   "'><p" + n + ":y" + n + "/></p" + n + ":x" + n + ">";
        } else {
            out += "<message to='b@x' id='m" + n + "'><e" + n + " xmlns='urn:e' b" + n + "='" + n + "'>t" + n + "</e" +
                   n + "></message>";
        }
        // Blanks between first-level elements must not be reported as elements or disturb a
        // restart, so some are mixed in.
        if (i % 7 == 0) out += " \n";
    }
    return out;
}

}  // namespace

// Text and attribute escaping differ: a double quote becomes &quot; in the attribute but stays as
// it is in the body. The carriage return is written as a reference in both, and the control byte
// 0x01, which XML cannot hold, becomes U+FFFD.
TEST(XMPPElement, WriterEscapesAndStaysCompact) {
    auto message = XMPPElement::elementWithName("message", "jabber:client");
    message->addAttribute("to", "a\"b<c>&d\te\nf\rg");
    message->addChild(XMPPElement::elementWithName("body", "", "1 < 2 & \"q\" > 0\r\x01"));
    message->addChild(XMPPElement::elementWithName("request", "urn:xmpp:receipts"));
    EXPECT_EQ(
        message->XMLString(),
        "<message xmlns=\"jabber:client\" to=\"a&quot;b&lt;c&gt;&amp;d&#9;e&#10;f&#13;g\">"
        "<body>1 &lt; 2 &amp; \"q\" &gt; 0&#13;\xEF\xBF\xBD</body><request xmlns=\"urn:xmpp:receipts\"/></message>");
    // Broken UTF-8 is written as U+FFFD, so the output always reads back.
    EXPECT_EQ(XMPPEscapeText("a\xC3(b"), "a\xEF\xBF\xBD(b");
    EXPECT_EQ(message->elementForName("request", "urn:xmpp:receipts")->localName(), "request");
    EXPECT_EQ(message->elementForName("request", "other"), nullptr);
    // Adding a key that exists replaces its value. The count stays at 2 because the namespace
    // given at creation is kept as an xmlns attribute beside "to".
    message->addAttribute("to", "x");
    EXPECT_EQ(message->attributes().size(), 2u);
    EXPECT_EQ(message->attributeStringValue("to"), "x");
}

TEST(XMPPElement, CopyIsDeepAndEqual) {
    auto iq = XMPPElement::elementWithName("iq", "jabber:client");
    iq->addChild(XMPPElement::elementWithName("query", "jabber:iq:roster"));
    auto copy = iq->copy();
    EXPECT_TRUE(copy->isEqualToElement(*iq));
    // Changes a child of the copy, not the copy itself: had copy() shared its children, the
    // original would change too and the two would still be equal.
    copy->elements()[0]->addAttribute("ver", "1");
    EXPECT_FALSE(copy->isEqualToElement(*iq));
}

TEST(XMPPParser, ReadsHeaderStanzasAndEndInAnyPieces) {
    const std::string text = std::string(kHeader) +
                             "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/>"
                             "</starttls></stream:features> \n<message to='b@x' type='chat' "
                             "a='1&amp;2&apos;&lt;&#x41;&quot;'><body>hi &amp; "
                             "&#x4e2d;<![CDATA[<raw>]]></body></message></stream:stream>";
    // One call for everything, then single bytes, then pieces of 7, which cut through tags,
    // references and the three-byte character.
    for (std::size_t piece : {0u, 1u, 7u}) {
        SCOPED_TRACE(piece);
        const auto parsed = parseStream(text, piece);
        ASSERT_TRUE(parsed.root);
        EXPECT_EQ(parsed.error, "") << parsed.message;
        EXPECT_EQ(parsed.root->localName(), "stream");
        EXPECT_EQ(parsed.root->xmlns(), "http://etherx.jabber.org/streams");
        EXPECT_EQ(parsed.root->attributeStringValue("id"), "s1");
        // The features and the message; the blank and newline between them are not reported.
        ASSERT_EQ(parsed.elements.size(), 2u);
        const auto& features = parsed.elements[0];
        EXPECT_EQ(features->name(), "stream:features");
        EXPECT_EQ(features->xmlns(), "http://etherx.jabber.org/streams");
        ASSERT_TRUE(features->elementForName("starttls", "urn:ietf:params:xml:ns:xmpp-tls"));
        const auto& message = parsed.elements[1];
        EXPECT_EQ(message->xmlns(), "jabber:client");
        // The entity, the character reference and the CDATA section come out as one text. &#x4e2d;
        // is the UTF-8 sequence E4 B8 AD, and <raw> is plain text, not a child element.
        EXPECT_EQ(message->elementForName("body")->stringValue(), "hi & \xE4\xB8\xAD<raw>");
        EXPECT_EQ(message->attributeStringValue("a"), "1&2'<A\"");
        // A first-level element carries the declarations it needs on its own.
        EXPECT_EQ(message->XMLString(),
                  "<message xmlns=\"jabber:client\" to=\"b@x\" type=\"chat\" a=\"1&amp;2'&lt;A&quot;\"><body>hi &amp; "
                  "\xE4\xB8\xAD&lt;raw&gt;"
                  "</body></message>");
        EXPECT_EQ(features->attributeStringValue("xmlns:stream"), "http://etherx.jabber.org/streams");
        EXPECT_TRUE(parsed.ended);
    }
}

TEST(XMPPParser, RefusesWhatXMPPDoesNotAllow) {
    struct Case {
        const char* name;
        std::string text;
        const char* condition;
    };
    // Each text is fed in one piece, and the condition tells two refusals apart: restricted-xml is
    // for constructs that are XML but not allowed in XMPP, not-well-formed for input that breaks
    // the rules of XML or its namespaces.
    const std::vector<Case> cases = {
        {"doctype", "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY e 'x'>]><s>&e;</s>", "restricted-xml"},
        {"billion laughs",
         "<!DOCTYPE s [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;&a;'>]><stream:stream "
         "xmlns:stream='http://etherx.jabber.org/streams'><m>&b;</m>",
         "restricted-xml"},
        {"external entity", "<!DOCTYPE s [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><stream><m>&x;</m></stream>",
         "restricted-xml"},
        {"processing instruction", std::string(kHeader) + "<?evil data?>", "restricted-xml"},
        {"comment", std::string(kHeader) + "<message><!-- c --></message>", "restricted-xml"},
        {"undeclared entity", std::string(kHeader) + "<message><body>&nbsp;</body></message>", "not-well-formed"},
        {"mismatched tag", std::string(kHeader) + "<message></iq>", "not-well-formed"},
        {"broken UTF-8", std::string(kHeader) + "<message><body>a\xC3(</body></message>", "not-well-formed"},
        {"control character", std::string(kHeader) + "<message><body>a&#1;</body></message>", "not-well-formed"},
        {"unbound prefix", std::string(kHeader) + "<x:message/>", "not-well-formed"},
        {"other encoding",
         "<?xml version='1.0' encoding='ISO-8859-1'?><stream:stream "
         "xmlns:stream='http://etherx.jabber.org/streams'><m>\xE9</m>",
         "unsupported-encoding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseStream(c.text);
        EXPECT_EQ(parsed.error, c.condition) << parsed.message;
        // One case names /etc/passwd as an external entity. The entry for root in that file begins
        // with "root:", so finding this text in an element would mean that the file had been read
        // into the stream.
        for (const auto& element : parsed.elements) {
            EXPECT_EQ(element->XMLString().find("root:"), std::string::npos);
        }
    }
}

// libxml2 holds an unfinished tag back until its ">", a reference until its
// ";" and text until a "<" (or some hundred bytes): the reader still reports a
// malformed stream at the byte that makes it so, however small the pieces.
TEST(XMPPParser, ReportsAMalformedStreamAsSoonAsItsBytesArrive) {
    struct Case {
        const char* name;
        std::string malformed;  // the stream up to and including the byte that makes it malformed
        const char* condition;
    };
    const std::string h = kHeader;
    // The last byte of each text must be the one that breaks it, since the loop below also parses
    // the text without it and expects no error. In "<message to=a" the text up to "=" could still
    // go on correctly; the "a" where a quote belongs could not. For the long declaration, 17 bytes
    // after "<?" plus 1008 blanks make 1025, so 1024 still pass.
    const std::vector<Case> cases = {
        {"a control character in an unfinished tag", h + "<message to='\x01", "not-well-formed"},
        {"broken UTF-8 in an unfinished tag", h + "<message to='\xC3(", "not-well-formed"},
        {"\"<\" in an unfinished tag", h + "<message <", "not-well-formed"},
        {"\"<\" in an attribute value", h + "<message to='a<", "not-well-formed"},
        {"an attribute without a value", h + "<message to='a' b c", "not-well-formed"},
        {"an attribute without quotes", h + "<message to=a", "not-well-formed"},
        {"attributes without a blank between them", h + "<message a='1'b", "not-well-formed"},
        {"\"/\" not closing the tag", h + "<message/x", "not-well-formed"},
        {"a control character in text", h + "<message><body>abc\x01", "not-well-formed"},
        {"broken UTF-8 in text", h + "<message><body>abc\xFF", "not-well-formed"},
        {"an encoded surrogate in text", h + "<message><body>\xED\xA0", "not-well-formed"},
        {"\"]]>\" in text", h + "<message><body>a]]>", "not-well-formed"},
        {"an undeclared entity, unfinished", h + "<message><body>&n", "not-well-formed"},
        {"an undeclared entity in an attribute", h + "<message to='&ampx", "not-well-formed"},
        {"a character reference to NUL", h + "<message><body>&#0;", "not-well-formed"},
        {"a character reference beyond Unicode", h + "<message><body>&#x110000", "not-well-formed"},
        {"an end tag of another element, unfinished", h + "<message></i", "not-well-formed"},
        {"an end tag longer than the open element's name", h + "<message></messages", "not-well-formed"},
        {"an end tag shorter than the open element's name", h + "<message></messag>", "not-well-formed"},
        {"an end tag that parts from the open element's name", h + "<message></messx", "not-well-formed"},
        {"an end tag of an inner element, closing its parent", h + "<message><body></m", "not-well-formed"},
        {"a control character ending a tag name", h + "<message\x01", "not-well-formed"},
        {"a control character ending an attribute name", h + "<message type\x01", "not-well-formed"},
        {"a quote ending an attribute name", h + "<message type'", "not-well-formed"},
        {"a comment, unfinished", h + "<message><!-", "restricted-xml"},
        {"a processing instruction, unfinished", h + "<?", "restricted-xml"},
        {"a document type declaration, unfinished", "<!DOCTYPE", "restricted-xml"},
        {"an XML declaration that does not end", "<?xml version='1.0'" + std::string(1008, ' '),
         "not-well-formed"},  // 1,025 bytes after "<?"
    };
    for (const auto& c : cases) {
        // Single bytes make the breaking byte arrive alone. With pieces of 64 it usually comes
        // along with bytes before it, and the report must be the same.
        for (std::size_t piece : {1u, 3u, 64u}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            // Takes off exactly one byte, so a report that comes too early fails the first check
            // and one that comes too late fails the second.
            const std::string before = c.malformed.substr(0, c.malformed.size() - 1);
            // Everything before the last byte is the start of a well-formed stream ...
            EXPECT_EQ(parseStream(before, piece).error, "");
            // ... and the last byte makes it malformed: reported at once.
            const auto parsed = parseStream(c.malformed, piece);
            EXPECT_EQ(parsed.error, c.condition) << parsed.message;
        }
    }
    // Well-formed constructs split at every byte still read.
    const std::string good = h +
                             "<message xmlns:x='urn:x' to = \"a&amp;b&#x41;&#65;'\" x:a='\"&gt;]]>'><body>a]]b]] ] &lt;"
                             "<![CDATA[ <x> ]] ]]>\xE4\xB8\xAD\xF0\x9F\x98\x80</body  ><x:y/><\xC3\xA9l\xC2\xB7/>"
                             "<ab\xC3\xA9"
                             "cd-1.e_f x:h-2.i_j='1'>t</ab\xC3\xA9"
                             "cd-1.e_f></message\n>  </stream:stream>";
    // The text stays just inside the rules: "]]>" is allowed in an attribute value, "]]b" and "]]
    // ]" in text do not complete it, and blanks may stand around "=" and before the ">" of an end
    // tag. A check that looks only at the bytes so far must not refuse any of these.
    for (std::size_t piece : {1u, 2u, 5u, 64u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const auto parsed = parseStream(good, piece);
        EXPECT_EQ(parsed.error, "") << parsed.message;
        // Everything else is nested in the one message, and the blanks before the end of the
        // stream add nothing.
        ASSERT_EQ(parsed.elements.size(), 1u);
        EXPECT_EQ(parsed.elements[0]->attributeStringValue("to"), "a&bAA'");
        EXPECT_TRUE(parsed.ended);
    }
}

// The end of the stream is the last thing reported: bytes behind it, even
// malformed ones handed over in the same piece, are not read, so how the
// stream was cut into pieces never decides whether it failed.
TEST(XMPPParser, ReadsNothingBehindTheEnd) {
    // A malformed name, a well-formed element, bare text and a second end tag: behind the end they
    // must all be equally without effect.
    const std::vector<std::string> tails = {"<x\xD7s/>", "<b/>", "junk", "</stream:stream>"};
    for (const auto& tail : tails) {
        // With 0 the tail arrives in the same call as the end tag, with 1 in later calls, and with
        // 3 the end tag and the tail may share a piece.
        for (std::size_t piece : {0u, 1u, 3u}) {
            SCOPED_TRACE(tail + ", pieces of " + std::to_string(piece));
            const auto parsed = parseStream(std::string(kHeader) + "<message/></stream:stream>" + tail, piece);
            EXPECT_EQ(parsed.error, "") << parsed.message;
            // Still 1 for the tail "<b/>", which would be a second element if it were read.
            EXPECT_EQ(parsed.elements.size(), 1u);
            EXPECT_TRUE(parsed.ended);
        }
    }
    // A root that closes itself ends the stream too.
    const auto parsed = parseStream("<stream:stream xmlns:stream='http://etherx.jabber.org/streams'/><x\xD7s/>");
    EXPECT_EQ(parsed.error, "") << parsed.message;
    EXPECT_TRUE(parsed.ended);
}

TEST(XMPPParser, CapsElementSizeAndDepth) {
    // The limits are set low so that short texts cross them; fields left out keep their defaults.
    XMPPParser::Limits limits;
    limits.maxElementSize = 1000;
    limits.maxDepth = 8;
    // Many small stanzas pass; one large one stops the stream, fed whole or in pieces.
    std::string small = kHeader;
    // Each message takes 15 + 500 + 17 = 532 bytes, under the limit of 1000, while the hundred
    // together take 53,200. They pass only because the size is counted for each first-level
    // element and starts again with the next one.
    for (int i = 0; i < 100; ++i) small += "<message><body>" + std::string(500, 'a') + "</body></message>";
    EXPECT_EQ(parseStream(small, 0, limits).elements.size(), 100u);
    const std::string big = std::string(kHeader) + "<message><body>" + std::string(5000, 'a') + "</body></message>";
    EXPECT_EQ(parseStream(big, 0, limits).error, "policy-violation");
    EXPECT_EQ(parseStream(big, 100, limits).error, "policy-violation");
    // An unfinished start tag is buffered by the reader and counts too.
    const std::string tag = std::string(kHeader) + "<message a='" + std::string(5000, 'a');
    EXPECT_EQ(parseStream(tag, 64, limits).error, "policy-violation");
    std::string deep = kHeader;
    // Ten open elements are over the limit of 8 whether or not the root is counted, so the check
    // does not depend on that detail.
    for (int i = 0; i < 10; ++i) deep += "<a>";
    EXPECT_EQ(parseStream(deep, 0, limits).error, "policy-violation");
}

// libxml2 keeps every name it reads for its parser's life: once its table
// holds more than the limit, the reader starts libxml2 afresh between two
// first-level elements. What is reported does not change, however the bytes
// come in pieces, and a fault after the restarts is still found.
TEST(XMPPParser, StartsLibxml2AfreshWithoutChangingWhatIsReported) {
    // Swaps the header's XML declaration for one that also names the encoding; adding 21 skips the
    // old one, because a second declaration inside the stream would be malformed.
    const std::string header = "<?xml version='1.0' encoding='UTF-8'?>" + std::string(kHeader + 21);
    std::string text = header + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>" +
                       elementsWithNewNames(0, 60) + "<message><body>" + std::string(6000, 'a') + "</body></message>" +
                       elementsWithNewNames(60, 60) + "<stream:error/>";
    const auto reference = parseStream(text + "</stream:stream>");
    ASSERT_EQ(reference.error, "") << reference.message;
    // 1 for the features, 60 generated, 1 large message, 60 generated and 1 stream:error make 123.
    // The reference run has the default limits, so the runs below are compared with a parse that
    // needed no restart.
    ASSERT_EQ(reference.elements.size(), 123u);
    XMPPParser::Limits limits;
    // The generated elements bring at least two new names each, so a limit of 16 is passed again
    // and again within the 120 of them.
    limits.maxNames = 16;
    // At 5000 the large message, with its 6000 bytes of text, still spans more than one piece,
    // while the other sizes put the cuts at different places around the restarts.
    for (std::size_t piece : {0u, 1u, 7u, 1000u, 5000u}) {
        SCOPED_TRACE(piece);
        std::size_t restarts = 0;
        const auto parsed = parseStream(text + "</stream:stream>", piece, limits, &restarts);
        // Without this check the comparison could pass with no restart having taken place.
        EXPECT_GE(restarts, 2u);
        EXPECT_EQ(parsed.error, "") << parsed.message;
        ASSERT_TRUE(parsed.root);
        EXPECT_EQ(parsed.root->XMLString(), reference.root->XMLString());
        ASSERT_EQ(parsed.elements.size(), reference.elements.size());
        for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
            EXPECT_EQ(parsed.elements[i]->XMLString(), reference.elements[i]->XMLString()) << i;
        }
        EXPECT_TRUE(parsed.ended);
        // A mismatched end tag after the restarts, and one that libxml2 alone
        // finds (an undeclared prefix).
        const auto mismatched = parseStream(text + "<a></b>", piece, limits);
        EXPECT_EQ(mismatched.error, "not-well-formed");
        // The faulty element is never completed, so exactly the 123 elements before it are
        // reported and none is lost through the error.
        EXPECT_EQ(mismatched.elements.size(), reference.elements.size());
        const auto undeclared = parseStream(text + "<q:a/>", piece, limits);
        EXPECT_EQ(undeclared.error, "not-well-formed");
    }
    // With the default limit this stream never needs a restart.
    std::size_t restarts = 0;
    parseStream(text, 0, {}, &restarts);
    EXPECT_EQ(restarts, 0u);
}

// 16 MiB of first-level elements, each with names never seen before: the heap
// stays within a fixed bound (libxml2's name table alone grew by some 50 bytes
// a name, for the stream's life).
TEST(XMPPParser, EverNewNamesLeaveTheHeapBounded) {
    XMPPParser parser;
    std::size_t elements = 0;
    std::string error;
    parser.onElement = [&](XMPPElement::Ptr) { ++elements; };
    parser.onError = [&](const std::string& condition, const std::string&) { error = condition; };
    // Only the header goes in first and the root is never closed, so a single parser lives through
    // the whole run.
    parser.parseData(kHeader);
    constexpr std::size_t kBatch = 500;
    std::size_t next = 0, fed = 0, before = 0;
    // Stops at the first error, so a failure shows up in the checks below at once and not after 16
    // MiB.
    while (fed < (16u << 20) && error.empty()) {
        const std::string batch = elementsWithNewNames(next, kBatch);
        next += kBatch;
        parser.parseData(batch);
        fed += batch.size();
        // The baseline is taken once, after the first 1 MiB, so that what the parser allocates
        // while starting up is not counted as growth.
        if (before == 0 && fed >= (1u << 20)) before = heapBytesInUse();
    }
    const std::size_t after = heapBytesInUse();
    EXPECT_EQ(error, "");
    // Each number gave one element, so an element lost or reported twice at a restart shows here.
    EXPECT_EQ(elements, next);
    EXPECT_GT(parser.restarts(), 0u);
    // The heap may grow by up to 4 MiB over the baseline while some 15 MiB more are read. The min
    // keeps the unsigned subtraction in the message from wrapping when the heap has shrunk.
    EXPECT_LT(after, before + (4u << 20)) << "grew by " << (after - std::min(after, before)) << " bytes";
}

TEST(XMPPJID, ProfilesAndForms) {
    // User and domain are folded to lower case, the resource is not, so two addresses can have
    // equal bare forms and still differ in their full forms.
    const auto jid = XMPPJID::jidWithString("Alice@Example.COM/Phone One");
    ASSERT_TRUE(jid);
    EXPECT_EQ(jid->user(), "alice");
    EXPECT_EQ(jid->domain(), "example.com");
    EXPECT_EQ(jid->resource(), "Phone One");  // resourceprep keeps case
    EXPECT_EQ(jid->bare(), "alice@example.com");
    EXPECT_EQ(jid->full(), "alice@example.com/Phone One");
    EXPECT_TRUE(jid->isEqualToBareJID(*XMPPJID::jidWithUser("ALICE", "example.com")));
    EXPECT_EQ(XMPPJID::jidWithString("example.com")->full(), "example.com");
    // Only the first slash separates the resource; later ones belong to it.
    EXPECT_EQ(XMPPJID::jidWithString("conference.x.com/nick/with/slash")->resource(), "nick/with/slash");
    // The sharp s is mapped to "ss", not merely lowercased. The literal is split because the "e"
    // after \x9F would otherwise be read as another hex digit.
    EXPECT_EQ(XMPPJID::jidWithString("stra\xC3\x9F"
                                     "e@x")
                  ->user(),
              "strasse");
    // A separator with nothing on one side is refused and not treated as a missing part: "a@x/"
    // fails although "a@x" alone would be an address.
    for (const char* bad : {"", "@x", "a@", "a@x/", "a b@x", "a\"b@x", "a@b@c", "a:b@x", "x/", "a<b@x"}) {
        EXPECT_FALSE(XMPPJID::jidWithString(bad)) << bad;
    }
    EXPECT_FALSE(XMPPJID::jidWithUser("u", ""));
    // The limit is 1023 bytes for a part: 1024 is refused and 1023 still accepted.
    EXPECT_FALSE(XMPPJID::jidWithUser(std::string(1024, 'u'), "x"));
    EXPECT_TRUE(XMPPJID::jidWithUser(std::string(1023, 'u'), "x"));
}

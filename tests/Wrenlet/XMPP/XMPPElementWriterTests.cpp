// The element writer against a plain reference writer (one append per piece,
// escaping byte by byte): the same bytes for generated trees and for every
// element of the stream and stored-stanza fuzz corpora. Stored stanzas are
// read back from this text, so not one byte of it may change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Platform/Foundation/PlatformUTF8.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPParser.h"

namespace {

// The attribute flag adds the quote, tab and newline to what is escaped, since a reader would turn
// a literal tab or newline in an attribute into a blank. For the text a"<, an attribute gets
// a&quot;&lt; and element text gets a"&lt;.
void referenceEscaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            if (c == '&') {
                out += "&amp;";
            } else if (c == '<') {
                out += "&lt;";
            } else if (c == '>') {
                out += "&gt;";
            } else if (c == '"' && attribute) {
                out += "&quot;";
            } else if (c == '\t' && attribute) {
                out += "&#9;";
            } else if (c == '\n' && attribute) {
                out += "&#10;";
            } else if (c == '\r') {
                // Escaped in text as well, because an XML reader turns a literal carriage return
                // into a newline.
                out += "&#13;";
            } else if (c < 0x20 && c != '\t' && c != '\n') {
                // Control characters below 0x20 other than tab, newline and carriage return cannot
                // stand in XML 1.0, even as references, so U+FFFD takes their place.
                out += "\xEF\xBF\xBD";
            } else {
                out.push_back(static_cast<char>(c));
            }
            continue;
        }
        const std::size_t start = i;
        // Moves i past what it decoded, so this branch needs no increment of its own.
        const char32_t cp = PlatformUTF8::decodeNext(text, i);
        // A U+FFFD that was really in the text takes this branch too and comes out as the same
        // three bytes. U+FFFE and U+FFFF decode properly but are not XML characters.
        if (cp == PlatformUTF8::kReplacementCharacter || cp == 0xFFFE || cp == 0xFFFF) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(start, i - start));
        }
    }
}

// Leaves the tag open, so the caller can finish it with "/>" or ">". Attributes keep the element's
// order, and only their values are escaped.
void referenceStartTag(std::string& out, const XMPPElement& element) {
    out += "<" + element.name();
    for (const auto& [key, value] : element.attributes()) {
        out += " " + key + "=\"";
        referenceEscaped(out, value, true);
        out += "\"";
    }
}

void referenceXML(std::string& out, const XMPPElement& element) {
    referenceStartTag(out, element);
    // Decided by the list of children, not by the text they hold.
    if (element.children().empty()) {
        out += "/>";
        return;
    }
    out += ">";
    for (const auto& child : element.children()) {
        // A child is either an element or a run of text; a null element pointer marks the text.
        // Children are written in list order, which keeps mixed content in place.
        if (child.element)
            referenceXML(out, *child.element);
        else
            referenceEscaped(out, child.text, false);
    }
    out += "</" + element.name() + ">";
}

std::string referenceXMLString(const XMPPElement& element) {
    std::string out;
    referenceXML(out, element);
    return out;
}

// Every way the writer can be asked for an element's text, against the reference.
void expectWrittenAsReference(const XMPPElement& element) {
    const std::string expected = referenceXMLString(element);
    // A failed assertion leaves only this helper, not the test that called it, so a caller that
    // wants to stop must look at HasFatalFailure itself.
    ASSERT_EQ(element.XMLString(), expected);
    // Starting from a string that is not empty shows that appendXML adds to what is there and does
    // not overwrite it.
    std::string appended = "<already/>";
    element.appendXML(appended);
    EXPECT_EQ(appended, "<already/>" + expected);
    std::string start;
    referenceStartTag(start, element);
    // The start tag ends in ">" even for an element without children, which XMLString closes with
    // "/>".
    EXPECT_EQ(element.startTagString(), start + ">");
}

// Texts that reach every branch of the escaping: runs shorter and longer than
// a word, each special byte at every offset of a word, controls, non-ASCII,
// broken and non-characters' UTF-8.
std::string generatedText(std::mt19937& random) {
    // Joined at random, pieces also form sequences that none holds alone: "\xC3" followed by
    // "\x80" is a valid U+00C0, while "\xC3" before "a" stays broken. The NUL needs its explicit
    // length of 1, since a plain literal would give an empty string.
    static const std::vector<std::string> pieces = {"a",
                                                    "plain ascii text",
                                                    "&",
                                                    "<",
                                                    ">",
                                                    "\"",
                                                    "'",
                                                    "\t",
                                                    "\n",
                                                    "\r",
                                                    "\x01",
                                                    "\x1F",
                                                    "\x7F",
                                                    " ",
                                                    "é",
                                                    "\xE6\x96\x87",
                                                    "😀",
                                                    "\xEF\xBF\xBD",
                                                    "\xEF\xBF\xBE",
                                                    "\xEF\xBF\xBF",
                                                    "\xC3",
                                                    "\xC3(",
                                                    "\x80",
                                                    "\xF5\x80\x80\x80",
                                                    "\xED\xA0\x80",
                                                    "0123456789abcdef",
                                                    "]]>",
                                                    "&amp;",
                                                    std::string("\0", 1)};
    std::string text;
    // Zero pieces are possible, so empty attribute values and empty texts are generated too.
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

// Draws from the caller's generator by reference, so each element continues the same random
// sequence and does not repeat the last one.
XMPPElement::Ptr generatedElement(std::mt19937& random, int depth) {
    static const std::vector<std::string> names = {"message", "body", "x", "stream:features", "p:item", "é"};
    static const std::vector<std::string> namespaces = {"", "jabber:client", "urn:xmpp:delay", "urn:a&b\"c"};
    const auto pick = [&](const auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    auto element = XMPPElement::elementWithName(pick(names), pick(namespaces));
    const int attributes = std::uniform_int_distribution<int>(0, 4)(random);
    // The numbered names keep the attributes distinct; a repeated name would replace the earlier
    // value.
    for (int i = 0; i < attributes; ++i) element->addAttribute("a" + std::to_string(i), generatedText(random));
    // Elements at depths 0 to 3 may have children and those at depth 4 have none, so a tree has at
    // most five levels and the recursion ends.
    const int children = depth > 3 ? 0 : std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < children; ++i) {
        if (random() % 2)
            element->addChild(generatedElement(random, depth + 1));
        else
            element->addText(generatedText(random));
    }
    return element;
}

std::vector<XMPPElement::Ptr> corpusElements(const char* target) {
    std::vector<XMPPElement::Ptr> elements;
    // Found from the path of this source file as the compiler saw it, so the sources must still be
    // there when the test runs. A missing folder makes the iterator throw, which fails the test.
    const auto folder = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus" / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A stream entry starts with the byte that picks its pieces; a stored
        // stanza is one element, read as the first level of a stream.
        for (const std::string& stream : {bytes.substr(std::min<std::size_t>(1, bytes.size())), "<root>" + bytes}) {
            // Each file is read both ways, whichever kind it is, with a new parser each time. No
            // error handler is set: a reading that turns out malformed still contributes the
            // elements reported before the fault.
            XMPPParser parser;
            parser.onElement = [&](XMPPElement::Ptr element) { elements.push_back(element); };
            parser.parseData(stream);
        }
    }
    return elements;
}

}  // namespace

TEST(XMPPElementWriter, WritesTheReferenceBytes) {
    // The fixed seed repeats the same trees from run to run with one standard library; another
    // library's distributions may draw different ones.
    std::mt19937 random(20261220);
    for (int i = 0; i < 3000; ++i) {
        const auto element = generatedElement(random, 0);
        expectWrittenAsReference(*element);
        // Ends the run at the first tree that differs, so that one fault does not print thousands
        // of failures.
        if (HasFatalFailure()) return;
    }
    // Checks the two free escaping functions directly, apart from any element that might hide a
    // difference between them.
    for (int i = 0; i < 2000; ++i) {
        const std::string text = generatedText(random);
        std::string expected;
        referenceEscaped(expected, text, false);
        EXPECT_EQ(XMPPEscapeText(text), expected);
        expected.clear();
        referenceEscaped(expected, text, true);
        EXPECT_EQ(XMPPEscapeAttribute(text), expected);
    }
}

TEST(XMPPElementWriter, WritesTheReferenceBytesOfTheCorpora) {
    for (const char* target : {"xmpp_stream", "chat_stored_stanza", "chat_image_stanzas"}) {
        const auto elements = corpusElements(target);
        // An empty corpus would let the loop below pass without comparing anything.
        EXPECT_FALSE(elements.empty()) << target;
        for (const auto& element : elements) expectWrittenAsReference(*element);
    }
}

TEST(XMPPElementWriter, LargeElementsBetweenSmallOnes) {
    // A text far larger than the block the writer keeps, escaped throughout,
    // then small elements written on the same thread again.
    std::string big;
    // Every seventh step adds a quote and an ampersand, the others an "x": 5,715 pairs and 34,285
    // letters make 45,715 bytes. Escaped for an attribute, each pair takes 6 + 5 = 11 bytes, which
    // gives 97,150.
    for (int i = 0; i < 40000; ++i) big += i % 7 ? "x" : "\"&";
    auto element = XMPPElement::elementWithName("message", "jabber:client");
    // The same text goes in as attribute and as content, so both kinds of escaping run over a
    // large input.
    element->addAttribute("id", big);
    element->addText(big);
    expectWrittenAsReference(*element);
    auto small = XMPPElement::elementWithName("body", "", "short");
    expectWrittenAsReference(*small);
    // Writing the large element again after the small one shows that what the writer keeps between
    // calls does not leak from one result into the next.
    expectWrittenAsReference(*element);
    std::string expected;
    referenceEscaped(expected, big, true);
    EXPECT_EQ(XMPPEscapeAttribute(big), expected);
}

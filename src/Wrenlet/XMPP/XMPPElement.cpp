/*
 * Keeps an XML element as a name, a namespace, an ordered attribute list and an ordered list of
 * children, where a child is either an element or a piece of text, and writes such trees out as
 * XML text. Every write goes through one growing block per thread: the writer fills it from the
 * start, the finished part is copied out, and only then may the block be given back. Escaping
 * happens while writing, so the tree holds text and values in their plain form. Lookups see direct
 * children only and hand out the shared child itself, while copy() builds a tree of its own.
 */
#include "Wrenlet/XMPP/XMPPElement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Platform/Foundation/PlatformUTF8.h"

namespace {

// The ASCII bytes written as they are in text and attribute values alike.
constexpr std::array<bool, 256> xmppElementPlainBytes() {
    // The quote is left out although plain text may carry it raw: one table serves both modes, and
    // the switch in putEscaped decides by mode. Bytes from 0x80 up stay false, which sends them to
    // the UTF-8 decoder.
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '&' && b != '<' && b != '>' && b != '"';
    return plain;
}
constexpr std::array<bool, 256> kXMPPElementPlainBytes = xmppElementPlainBytes();

// The most bytes one input byte becomes once escaped ('"' as "&quot;").
constexpr std::size_t kXMPPElementEscapeGrowth = 6;

// Whether any of the eight bytes of word needs more than a copy: not ASCII,
// a control, or one of & < > ". Exact as a whole (a byte's own flag may be
// wrong once a lower byte was flagged; only "none" is read here).
constexpr bool xmppElementWordNeedsEscape(std::uint64_t word) {
    using namespace PlatformUTF8;
    // Tab, line feed and the quote also count, so that text holding them leaves the fast path and
    // reaches the switch that knows the mode.
    return wordHasNonASCII(word) || wordHasByteBelow(word, 0x20) || wordHasByte(word, '&') || wordHasByte(word, '<') ||
           wordHasByte(word, '>') || wordHasByte(word, '"');
}

// Writes XML text into one growing block: pieces are copied with one check
// of the room left, escaped text after one check for its worst case.
class XMPPElementWriter {
public:
    // The block's size is the room available, not the length of the text. Bytes left from an
    // earlier write stay in it and are overwritten, so only written() tells what is valid.
    explicit XMPPElementWriter(std::string& block) : block_(block) {
        if (block_.size() < 256) block_.resize(256);
        begin_ = block_.data();
        at_ = begin_;
        end_ = begin_ + block_.size();
    }

    // A view into the block: further growth or giving the block back invalidates it, so callers
    // copy it first.
    std::string_view written() const { return {begin_, static_cast<std::size_t>(at_ - begin_)}; }

    void put(std::string_view piece) {
        room(piece.size());
        std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }
    void put(char c) {
        room(1);
        *at_++ = c;
    }

    // Text escaped for XML; attribute mode also escapes quotes and the white
    // space that attribute normalisation would fold.
    void putEscaped(std::string_view text, bool attribute) {
        // This one check covers the whole loop: 100 input bytes reserve 600, and no branch below
        // writes more than six bytes for one it reads. The unchecked writes and literal() depend
        // on it.
        room(text.size() * kXMPPElementEscapeGrowth);
        const char* data = text.data();
        const std::size_t size = text.size();
        std::size_t i = 0;
        while (i < size) {
            // Runs of ASCII that need no escaping go in eight bytes at a time,
            // then byte by byte up to the next byte that needs more.
            while (i + 8 <= size) {
                const std::uint64_t word = PlatformUTF8::loadWord(data + i);
                // One special byte turns down the whole word. With "abc&defg" nothing is copied
                // here; the byte loop takes "abc", the switch writes "&amp;", and "defg", now
                // shorter than a word, goes byte by byte.
                if (xmppElementWordNeedsEscape(word)) break;
                std::memcpy(at_, &word, 8);
                at_ += 8;
                i += 8;
            }
            while (i < size && kXMPPElementPlainBytes[static_cast<unsigned char>(data[i])]) *at_++ = data[i++];
            // The byte loop may have used up the text, and data[i] must not be read past its end.
            if (i == size) break;
            const unsigned char c = static_cast<unsigned char>(data[i]);
            if (c < 0x80) {
                ++i;
                switch (c) {
                    case '&':
                        literal("&amp;");
                        break;
                    case '<':
                        literal("&lt;");
                        break;
                    case '>':
                        literal("&gt;");
                        break;
                    case '"':
                        if (attribute)
                            literal("&quot;");
                        else
                            *at_++ = '"';
                        break;
                    case '\t':
                        if (attribute)
                            literal("&#9;");
                        else
                            *at_++ = '\t';
                        break;
                    case '\n':
                        if (attribute)
                            literal("&#10;");
                        else
                            *at_++ = '\n';
                        break;
                    case '\r':
                        literal("&#13;");  // a raw CR would read back as LF
                        break;
                    // XML 1.0 cannot carry these even as character references, so each becomes
                    // U+FFFD, three bytes for one.
                    default:
                        // The other C0 controls (0x7F is plain).
                        literal("\xEF\xBF\xBD");
                }
                continue;
            }
            const std::size_t start = i;
            const char32_t cp = PlatformUTF8::decodeNext(text, i);
            // U+FFFE and U+FFFF are valid in UTF-8 but not allowed in XML 1.0. A U+FFFD already in
            // the input takes this branch too and comes out unchanged.
            if (cp == PlatformUTF8::kReplacementCharacter || cp == 0xFFFE || cp == 0xFFFF) {
                literal("\xEF\xBF\xBD");
            } else {
                // decodeNext has moved i past the character, so its original bytes are copied
                // instead of being encoded again.
                std::memcpy(at_, data + start, i - start);
                at_ += i - start;
            }
        }
    }

    // Recurses once per level of nesting, all within the same writer. Names are written as they
    // stand, prefix included, and namespace declarations appear because they are ordinary
    // attributes.
    void putElement(const XMPPElement& element) {
        put('<');
        put(element.name());
        putAttributes(element);
        const auto& children = element.children();
        if (children.empty()) {
            put(std::string_view("/>"));
            return;
        }
        put('>');
        for (const auto& child : children) {
            if (child.element)
                putElement(*child.element);
            else
                putEscaped(child.text, false);
        }
        put(std::string_view("</"));
        put(element.name());
        put('>');
    }

    void putAttributes(const XMPPElement& element) {
        for (const auto& [key, value] : element.attributes()) {
            room(key.size() + 4);
            *at_++ = ' ';
            std::memcpy(at_, key.data(), key.size());
            at_ += key.size();
            *at_++ = '=';
            *at_++ = '"';
            putEscaped(value, true);
            put('"');
        }
    }

private:
    // Within room made by putEscaped (every escape is at most its growth).
    template <std::size_t N>
    void literal(const char (&text)[N]) {
        // N counts the terminating zero, which must not reach the output: "&lt;" has N = 5 and
        // copies 4 bytes.
        std::memcpy(at_, text, N - 1);
        at_ += N - 1;
    }

    // Grows to twice the size or to what is needed, whichever is more: with 256 bytes, 200 used
    // and 600 needed, the new size is max(512, 800) = 800. Resizing may move the block, so the
    // position is kept as an offset and all three pointers are set again.
    void room(std::size_t needed) {
        if (static_cast<std::size_t>(end_ - at_) >= needed) return;
        const std::size_t used = static_cast<std::size_t>(at_ - begin_);
        block_.resize(std::max(block_.size() * 2, used + needed));
        begin_ = block_.data();
        at_ = begin_ + used;
        end_ = begin_ + block_.size();
    }

    std::string& block_;
    // begin_ <= at_ <= end_ holds throughout; at_ is where the next byte goes.
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

// Each thread's writing block, kept between writes: an element's text is
// copied out of it at its exact size. A block grown past this by a large
// element is given back after the write.
constexpr std::size_t kXMPPElementKeptBlock = 64 * 1024;

// Being per thread, the block needs no lock, but a write must not start another one on the same
// thread: the second would overwrite the first from the beginning.
std::string& xmppElementBlock() {
    thread_local std::string block;
    return block;
}

void xmppElementKeepBlock(std::string& block) {
    if (block.size() <= kXMPPElementKeptBlock) return;
    // Clearing comes first because shrink_to_fit only reduces capacity towards the current size.
    block.clear();
    block.shrink_to_fit();
}

// Writes with this thread's block and returns what write wrote.
template <typename Write>
std::string xmppElementWritten(Write&& write) {
    std::string& block = xmppElementBlock();
    XMPPElementWriter writer(block);
    write(writer);
    std::string out(writer.written());
    xmppElementKeepBlock(block);
    return out;
}

// Appends straight from the block, which spares the temporary string that xmppElementWritten would
// return.
template <typename Write>
void xmppElementAppendWritten(std::string& out, Write&& write) {
    std::string& block = xmppElementBlock();
    XMPPElementWriter writer(block);
    write(writer);
    out.append(writer.written());
    xmppElementKeepBlock(block);
}

}  // namespace

std::string XMPPEscapeText(std::string_view text) {
    return xmppElementWritten([&](XMPPElementWriter& writer) { writer.putEscaped(text, false); });
}

std::string XMPPEscapeAttribute(std::string_view value) {
    return xmppElementWritten([&](XMPPElementWriter& writer) { writer.putEscaped(value, true); });
}

// The namespace is also recorded as an attribute, under the name's prefix: "a:b" gets "xmlns:a",
// "b" gets "xmlns". The body reads name_ and namespace_ because the parameters have been moved
// from.
XMPPElement::XMPPElement(std::string name, std::string xmlns) : name_(std::move(name)), namespace_(std::move(xmlns)) {
    if (!namespace_.empty()) {
        const auto p = prefix();
        attributes_.emplace_back(p.empty() ? std::string("xmlns") : "xmlns:" + std::string(p), namespace_);
    }
}

XMPPElement::Ptr XMPPElement::elementWithName(std::string name, std::string xmlns) {
    return std::make_shared<XMPPElement>(std::move(name), std::move(xmlns));
}

// Empty text adds no child, so such an element is written as "<name/>".
XMPPElement::Ptr XMPPElement::elementWithName(std::string name, std::string xmlns, std::string text) {
    auto element = elementWithName(std::move(name), std::move(xmlns));
    element->addText(text);
    return element;
}

// Built from the name alone, then given the attributes as they are, which already include any
// namespace declaration. Child elements are copied recursively, so changing the copy leaves this
// tree untouched.
XMPPElement::Ptr XMPPElement::copy() const {
    auto out = std::make_shared<XMPPElement>(name_);
    out->namespace_ = namespace_;
    out->attributes_ = attributes_;
    out->children_.reserve(children_.size());
    for (const auto& child : children_) {
        out->children_.push_back(child.element ? Child{child.element->copy(), {}} : child);
    }
    return out;
}

// "a:b" gives "b", and a name without a colon gives all of it. The view points into name_.
std::string_view XMPPElement::localName() const {
    const auto colon = name_.find(':');
    return colon == std::string::npos ? std::string_view(name_) : std::string_view(name_).substr(colon + 1);
}

std::string_view XMPPElement::prefix() const {
    const auto colon = name_.find(':');
    return colon == std::string::npos ? std::string_view() : std::string_view(name_).substr(0, colon);
}

std::optional<std::string> XMPPElement::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// A missing attribute and an empty one both give ""; attribute() tells them apart.
std::string XMPPElement::attributeStringValue(std::string_view name) const {
    return attribute(name).value_or(std::string());
}

bool XMPPElement::hasAttribute(std::string_view name) const {
    return attribute(name).has_value();
}

// An existing attribute keeps its place in the list, so the order written out does not change.
void XMPPElement::addAttribute(std::string_view name, std::string value) {
    for (auto& [key, existing] : attributes_) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    // A stanza built by hand gets a few attributes one by one: room for
    // four at once rather than growing by one, two, four.
    if (attributes_.empty() && attributes_.capacity() == 0) attributes_.reserve(4);
    attributes_.emplace_back(std::string(name), std::move(value));
}

void XMPPElement::removeAttribute(std::string_view name) {
    std::erase_if(attributes_, [&](const auto& attribute) { return attribute.first == name; });
}

// A null element is ignored. The element is shared, not copied, and must not contain this one,
// since writing and copying recurse through children.
void XMPPElement::addChild(Ptr element) {
    if (element) children_.push_back(Child{std::move(element), {}});
}

void XMPPElement::addText(std::string_view text) {
    if (text.empty()) return;
    // Text after text joins the last child: adding "a" and then "b" leaves one child "ab".
    if (!children_.empty() && !children_.back().element) {
        children_.back().text.append(text);
    } else {
        children_.push_back(Child{nullptr, std::string(text)});
    }
}

// Matches the name without its prefix; an empty xmlns matches any namespace. Text children stay.
void XMPPElement::removeChildren(std::string_view localName, std::string_view xmlns) {
    std::erase_if(children_, [&](const Child& child) {
        return child.element && child.element->localName() == localName &&
               (xmlns.empty() || child.element->xmlns() == xmlns);
    });
}

std::vector<XMPPElement::Ptr> XMPPElement::elements() const {
    std::vector<Ptr> out;
    for (const auto& child : children_) {
        if (child.element) out.push_back(child.element);
    }
    return out;
}

std::vector<XMPPElement::Ptr> XMPPElement::elementsForName(std::string_view localName, std::string_view xmlns) const {
    std::vector<Ptr> out;
    for (const auto& child : children_) {
        if (child.element && child.element->localName() == localName &&
            (xmlns.empty() || child.element->xmlns() == xmlns)) {
            out.push_back(child.element);
        }
    }
    return out;
}

XMPPElement::Ptr XMPPElement::elementForName(std::string_view localName, std::string_view xmlns) const {
    for (const auto& child : children_) {
        if (child.element && child.element->localName() == localName &&
            (xmlns.empty() || child.element->xmlns() == xmlns)) {
            return child.element;
        }
    }
    return nullptr;
}

// Joins the element's own text and skips what lies inside child elements: "a<b>c</b>d" gives "ad".
std::string XMPPElement::stringValue() const {
    std::string out;
    for (const auto& child : children_) {
        if (!child.element) out += child.text;
    }
    return out;
}

// Drops child elements as well as text.
void XMPPElement::setStringValue(std::string_view text) {
    children_.clear();
    addText(text);
}

void XMPPElement::appendXML(std::string& out) const {
    xmppElementAppendWritten(out, [&](XMPPElementWriter& writer) { writer.putElement(*this); });
}

std::string XMPPElement::XMLString() const {
    return xmppElementWritten([&](XMPPElementWriter& writer) { writer.putElement(*this); });
}

// The tag is left open even when there are no children: "<a>" where XMLString gives "<a/>".
std::string XMPPElement::startTagString() const {
    return xmppElementWritten([&](XMPPElementWriter& writer) {
        writer.put('<');
        writer.put(name_);
        writer.putAttributes(*this);
        writer.put('>');
    });
}

// Order counts for attributes and children alike, so the same attributes in another order compare
// as unequal.
bool XMPPElement::isEqualToElement(const XMPPElement& other) const {
    if (name_ != other.name_ || namespace_ != other.namespace_ || attributes_ != other.attributes_ ||
        children_.size() != other.children_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const auto& a = children_[i];
        const auto& b = other.children_[i];
        // Both children must be of the same kind before b.element is dereferenced below.
        if (static_cast<bool>(a.element) != static_cast<bool>(b.element)) return false;
        if (a.element ? !a.element->isEqualToElement(*b.element) : a.text != b.text) return false;
    }
    return true;
}

// An estimate, not the written length: it leaves out end tags, brackets and the growth from
// escaping. The 4 per attribute stands for the space, the equals sign and two quotes.
std::size_t XMPPElement::contentSize() const {
    std::size_t size = name_.size() + namespace_.size();
    for (const auto& [key, value] : attributes_) size += key.size() + value.size() + 4;
    for (const auto& child : children_) size += child.element ? child.element->contentSize() : child.text.size();
    return size;
}

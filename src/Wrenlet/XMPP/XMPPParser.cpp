#include "Wrenlet/XMPP/XMPPParser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/PlatformUTF8.h"
#include "Wrenlet/XMPP/XMPPStreamScanner.h"

namespace {

// Well-formed UTF-8 of characters XML allows. The reader checks what libxml2
// hands over, since text split across pushed pieces can slip through it.
bool xmppParserIsXMLText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight bytes at a time while they are all printable ASCII (none at
        // or above 0x80, none below 0x20).
        constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
        constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (((word | (word - kSpaces)) & kHigh) != 0) break;
            i += 8;
        }
        if (i >= text.size()) break;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {  // ASCII: only the control characters are refused
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = PlatformUTF8::decodeNext(text, i);
        if (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') return false;
        if (cp == 0xFFFE || cp == 0xFFFF) return false;
        if (cp == PlatformUTF8::kReplacementCharacter && text.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// A namespace declaration in scope inside one first-level element, with the
// depth of the element that makes it.
struct XMPPParserDeclaration {
    std::string prefix;
    std::string uri;
    int depth = 0;
};

std::string xmppParserString(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string_view xmppParserView(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string xmppParserQualified(const xmlChar* prefix, const xmlChar* localName) {
    return prefix ? xmppParserString(prefix) + ":" + xmppParserString(localName) : xmppParserString(localName);
}

void xmppParserInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

struct XMPPParser::Impl {
    XMPPParser* owner = nullptr;
    Limits limits;
    xmlParserCtxtPtr context = nullptr;
    xmlSAXHandler handler{};
    bool failed = false;
    bool ended = false;
    int depth = 0;
    std::size_t fed = 0;       // bytes handed to libxml2
    std::size_t boundary = 0;  // input offset where the current first-level element may start
    std::size_t elementSize = 0;
    std::vector<XMPPElement::Ptr> open;  // the first-level element and its open descendants
    // Innermost last, in one vector that keeps its room from one element to
    // the next (an element's declarations go when it ends).
    std::vector<XMPPParserDeclaration> scopes;
    XMPPStreamScanner scanner;  // reports what libxml2 holds back, as the bytes arrive
    // The stream's bytes up to the end of the root's start tag, which a fresh
    // libxml2 parser reads first; the input offset of the current libxml2
    // parser's first byte (the header it read again comes before it).
    std::string header;
    std::int64_t base = 0;
    bool replaying = false;  // a fresh parser reads the header: nothing is reported
    bool replayFailed = false;
    bool restartable = true;
    std::size_t restarts = 0;

    void fail(const std::string& condition, const std::string& message) {
        // Once the stream has ended nothing more is read: what libxml2 finds
        // wrong in bytes behind the end, handed over in the same piece, is
        // not a failure of the stream.
        if (replaying) {
            replayFailed = true;
            return;
        }
        if (failed || ended) return;
        failed = true;
        if (context) xmlStopParser(context);
        open.clear();
        scopes.clear();
        if (owner->onError) owner->onError(condition, message);
    }

    std::size_t consumed() const {
        const long value = context ? xmlByteConsumed(context) : -1;
        return value < 0 ? fed : static_cast<std::size_t>(base + value);
    }

    const std::string* lookup(std::string_view prefix) const {
        for (auto declaration = scopes.rbegin(); declaration != scopes.rend(); ++declaration) {
            if (declaration->prefix == prefix) return &declaration->uri;
        }
        return nullptr;
    }

    // Declares prefix -> uri on the element when the first-level element does
    // not already bind it that way.
    void ensureDeclared(XMPPElement& element, std::string_view prefix, std::string_view uri) {
        const std::string* bound = lookup(prefix);
        if (bound ? *bound == uri : uri.empty()) return;
        scopes.push_back({std::string(prefix), std::string(uri), depth});
        if (prefix.empty()) {
            element.addAttribute("xmlns", std::string(uri));
        } else {
            element.addAttribute("xmlns:" + std::string(prefix), std::string(uri));
        }
    }

    void grow(std::size_t bytes) {
        elementSize += bytes;
        if (elementSize > limits.maxElementSize) fail("policy-violation", "element too large");
    }

    void startElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, const xmlChar** attributes) {
        if (failed) return;
        if (depth == 0 && ended) return;
        if (depth == 0 && context->input && context->input->buf && context->input->buf->encoder) {
            fail("unsupported-encoding", "the stream is not UTF-8");
            return;
        }
        if (depth >= limits.maxDepth) {
            fail("policy-violation", "elements nested too deeply");
            return;
        }
        auto element = std::make_shared<XMPPElement>(xmppParserQualified(prefix, localName));
        element->setNamespaceURI(xmppParserString(uri));
        // Its declarations and attributes, and one declaration it may need
        // (most children have none: nothing is reserved for them).
        if (namespaceCount + attributeCount > 0) {
            element->reserveAttributes(static_cast<std::size_t>(namespaceCount + attributeCount + 1));
        }
        for (int i = 0; i < namespaceCount; ++i) {
            const std::string_view declared = xmppParserView(namespaces[2 * i]);
            const std::string_view value = xmppParserView(namespaces[2 * i + 1]);
            if (declared.empty()) {
                element->addAttribute("xmlns", std::string(value));
            } else {
                element->addAttribute("xmlns:" + std::string(declared), std::string(value));
            }
            if (depth > 0) scopes.push_back({std::string(declared), std::string(value), depth});
        }
        if (depth > 0) ensureDeclared(*element, xmppParserView(prefix), xmppParserView(uri));
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value, value end
            const std::string_view attributePrefix = xmppParserView(a[1]);
            if (depth > 0 && !attributePrefix.empty() && attributePrefix != "xml") {
                ensureDeclared(*element, attributePrefix, xmppParserView(a[2]));
            }
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;
            const std::string_view value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
            if (!xmppParserIsXMLText(value)) {
                fail("not-well-formed", "an attribute is not valid UTF-8 text");
                return;
            }
            // Most attributes have no prefix: their name is used as it stands.
            if (a[1]) {
                element->addAttribute(xmppParserQualified(a[1], a[0]), std::string(value));
            } else {
                element->addAttribute(xmppParserView(a[0]), std::string(value));
            }
        }
        ++depth;
        if (depth == 1) {
            if (replaying) return;
            boundary = consumed();
            if (owner->onRoot) owner->onRoot(element);
            return;
        }
        if (depth == 2) elementSize = 0;
        grow(element->contentSize());
        if (failed) return;
        if (!open.empty()) open.back()->addChild(element);
        open.push_back(std::move(element));
    }

    void endElement() {
        if (failed || depth == 0) return;
        --depth;
        if (depth == 0) {
            ended = true;
            if (owner->onEnd) owner->onEnd();
            return;
        }
        while (!scopes.empty() && scopes.back().depth >= depth) scopes.pop_back();
        auto element = std::move(open.back());
        open.pop_back();
        if (depth == 1) {
            boundary = consumed();
            if (owner->onElement) owner->onElement(std::move(element));
        }
    }

    // A libxml2 push parser calling this reader.
    xmlParserCtxtPtr newContext() {
        xmlParserCtxtPtr made = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
        if (!made) return nullptr;
        made->_private = this;
        // Entities are replaced so that attribute values come out decoded
        // ("&amp;" as "&", not "&#38;"); only the predefined ones exist (no
        // DTD is read).
        xmlCtxtUseOptions(made, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_NOENT);
        made->replaceEntities = 1;
        made->loadsubset = 0;
        made->validate = 0;
        return made;
    }

    static void freeContext(xmlParserCtxtPtr context) {
        context->_private = nullptr;
        xmlFreeParserCtxt(context);
    }

    // Hands bytes to libxml2; false once nothing more is to be read.
    bool feed(std::string_view bytes) {
        fed += bytes.size();
        const int status = xmlParseChunk(context, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (failed || ended) return false;
        if (status != 0) {
            fail("not-well-formed", "the stream is not well-formed XML");
            return false;
        }
        return true;
    }

    // Whether libxml2 stands exactly at the input offset between two
    // first-level elements, with nothing of the next one read.
    bool betweenFirstLevelElements(std::size_t offset) const {
        return depth == 1 && open.empty() && context->instate == XML_PARSER_CONTENT && consumed() == offset;
    }

    // Replaces libxml2's parser (and so its dictionary) by a fresh one that
    // has read the header again, standing at the input offset where the old
    // one stands. False, with the old parser kept, if the header does not
    // read as it did.
    bool restart(std::size_t offset) {
        xmlParserCtxtPtr fresh = newContext();
        if (!fresh) return false;
        xmlParserCtxtPtr old = context;
        context = fresh;
        depth = 0;
        replaying = true;
        replayFailed = false;
        const int status = xmlParseChunk(fresh, header.data(), static_cast<int>(header.size()), 0);
        replaying = false;
        if (status != 0 || replayFailed || depth != 1 || xmlByteConsumed(fresh) != static_cast<long>(header.size())) {
            freeContext(fresh);
            context = old;
            depth = 1;
            return false;
        }
        base = static_cast<std::int64_t>(offset) - static_cast<std::int64_t>(header.size());
        freeContext(old);
        ++restarts;
        return true;
    }

    // Whether libxml2's dictionary holds more names than the limit.
    bool dictionaryFull() const {
        return context && context->dict && xmlDictSize(context->dict) > static_cast<int>(limits.maxNames);
    }

    void characters(const xmlChar* text, int length) {
        if (failed || length <= 0) return;
        if (depth < 2) {  // between first-level elements: white space keep-alives
            boundary = consumed();
            return;
        }
        grow(static_cast<std::size_t>(length));
        if (failed) return;
        const std::string_view piece(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        if (!xmppParserIsXMLText(piece)) {
            fail("not-well-formed", "text is not valid UTF-8");
            return;
        }
        open.back()->addText(piece);
    }
};

namespace {

XMPPParser::Impl* xmppParserImpl(void* context) {
    auto* parserContext = static_cast<xmlParserCtxtPtr>(context);
    return static_cast<XMPPParser::Impl*>(parserContext->_private);
}

void xmppParserStartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                            int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                            const xmlChar** attributes) {
    xmppParserImpl(ctx)->startElement(localName, prefix, uri, namespaceCount, namespaces, attributeCount, attributes);
}

void xmppParserEndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    xmppParserImpl(ctx)->endElement();
}

void xmppParserCharacters(void* ctx, const xmlChar* text, int length) {
    xmppParserImpl(ctx)->characters(text, length);
}

void xmppParserDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    xmppParserImpl(ctx)->fail("restricted-xml", "document type declarations are not allowed");
}

void xmppParserEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    xmppParserImpl(ctx)->fail("restricted-xml", "entity declarations are not allowed");
}

void xmppParserProcessingInstruction(void* ctx, const xmlChar*, const xmlChar*) {
    xmppParserImpl(ctx)->fail("restricted-xml", "processing instructions are not allowed");
}

void xmppParserComment(void* ctx, const xmlChar*) {
    xmppParserImpl(ctx)->fail("restricted-xml", "comments are not allowed");
}

xmlEntityPtr xmppParserGetEntity(void*, const xmlChar* name) {
    return xmlGetPredefinedEntity(name);
}

void xmppParserReference(void* ctx, const xmlChar*) {
    xmppParserImpl(ctx)->fail("restricted-xml", "entity references are not allowed");
}

void xmppParserStructuredError(void* ctx, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR) return;
    auto* impl = xmppParserImpl(ctx);
    std::string message = error->message ? error->message : "not well-formed";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    impl->fail("not-well-formed", message);
}

void xmppParserIgnoreWarning(void*, const char*, ...) {}

}  // namespace

XMPPParser::XMPPParser() : XMPPParser(Limits{}) {}

XMPPParser::XMPPParser(Limits limits) : impl_(std::make_unique<Impl>()) {
    xmppParserInitOnce();
    impl_->owner = this;
    impl_->limits = limits;
    xmlSAXHandler& sax = impl_->handler;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = xmppParserStartElement;
    sax.endElementNs = xmppParserEndElement;
    sax.characters = xmppParserCharacters;
    sax.cdataBlock = xmppParserCharacters;
    sax.internalSubset = xmppParserDoctype;
    sax.externalSubset = xmppParserDoctype;
    sax.entityDecl = xmppParserEntityDecl;
    sax.processingInstruction = xmppParserProcessingInstruction;
    sax.comment = xmppParserComment;
    sax.getEntity = xmppParserGetEntity;
    sax.getParameterEntity = xmppParserGetEntity;
    sax.reference = xmppParserReference;
    sax.serror = xmppParserStructuredError;
    sax.warning = xmppParserIgnoreWarning;
    sax.error = xmppParserIgnoreWarning;
    sax.fatalError = xmppParserIgnoreWarning;
    impl_->context = impl_->newContext();
    if (!impl_->context) impl_->failed = true;
}

XMPPParser::~XMPPParser() {
    if (impl_->context) Impl::freeContext(impl_->context);
}

void XMPPParser::parseData(const char* data, std::size_t length) {
    constexpr std::size_t kChunk = 4096;
    Impl& d = *impl_;
    std::size_t at = 0;
    while (at < length && !d.failed && !d.ended) {
        const std::string_view chunk(data + at, std::min(kChunk, length - at));
        at += chunk.size();
        const std::size_t start = d.fed;
        // The scanner reads the bytes first, for where their first-level
        // elements end; what it finds wrong is reported after libxml2 has
        // read them, as libxml2 may find it first.
        const bool inHeader = d.scanner.rootTagEnd() == 0 && d.header.size() <= d.limits.maxElementSize;
        if (inHeader) d.header.append(chunk);
        const auto failure = d.scanner.scan(chunk);
        if (inHeader && d.scanner.rootTagEnd() != 0) {
            d.header.resize(static_cast<std::size_t>(d.scanner.rootTagEnd()));
            d.header.shrink_to_fit();
        }
        // A full dictionary: libxml2 reads up to the last end of a
        // first-level element in these bytes and starts afresh there.
        std::size_t cut = chunk.size();
        const bool restart = !failure && d.restartable && d.scanner.rootTagEnd() != 0 &&
                             d.scanner.lastFirstLevelEnd() > start && d.dictionaryFull();
        if (restart) cut = static_cast<std::size_t>(d.scanner.lastFirstLevelEnd() - start);
        if (!d.feed(chunk.substr(0, cut))) break;
        if (restart && d.betweenFirstLevelElements(start + cut) && !d.restart(start + cut)) d.restartable = false;
        if (cut < chunk.size() && !d.feed(chunk.substr(cut))) break;
        if (failure) {
            d.fail(failure->condition, failure->message);
            break;
        }
        if (d.fed - std::min(d.boundary, d.fed) > d.limits.maxElementSize) {
            d.fail("policy-violation", "element too large");
        }
    }
}

void XMPPParser::stop() {
    if (impl_->failed) return;
    impl_->failed = true;
    if (impl_->context) xmlStopParser(impl_->context);
    impl_->open.clear();
    impl_->scopes.clear();
}

bool XMPPParser::failed() const {
    return impl_->failed;
}
bool XMPPParser::ended() const {
    return impl_->ended;
}
std::size_t XMPPParser::restarts() const {
    return impl_->restarts;
}

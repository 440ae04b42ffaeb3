#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lexical check of a chat stream's bytes as they arrive, run by
// XMPPParser beside libxml2's push parser. The push parser holds back an
// unfinished tag until its ">" arrives, a reference until its ";", and a run
// of text until a "<" or a few hundred bytes: a stream malformed inside one of
// those was reported only when the construct ended, or once its element grew
// past the size limit (1 MiB). The scanner reports it at the byte that makes
// it malformed, whatever the size of the pieces:
// - bytes that are not well-formed UTF-8 of XML characters, anywhere;
// - the grammar of tags (names, attributes with "=" and quotes, white space
//   between attributes, "/>"), of end tags (the name of the open element),
//   of references (the five predefined entities, character references of
//   XML characters), "]]>" in text, CDATA sections;
// - what XMPP refuses (restricted-xml): comments, processing instructions,
//   document type declarations.
// It is lenient where libxml2 answers promptly anyway (namespace prefixes,
// the XML declaration's content, the prolog): it never refuses a stream that
// libxml2 reads. A stream in another encoding (UTF-16 or UCS-4 by its first
// bytes, or an XML declaration naming another encoding) is left to libxml2,
// which refuses it with unsupported-encoding.
//
// Not thread-safe; one scanner per stream.
class XMPPStreamScanner {
public:
    struct Failure {
        std::string condition;  // "not-well-formed" or "restricted-xml"
        std::string message;
    };

    // Scans the next bytes of the stream; the failure when they make it
    // malformed. After a failure, or once the root element has closed,
    // nothing more is scanned.
    std::optional<Failure> scan(std::string_view bytes);

    // Bytes scanned so far (up to and including the failing byte).
    std::uint64_t offset() const { return offset_; }

    // Where the stream's parts end, as offsets just behind their last byte
    // (0 until there is one): the root element's start tag, and the last
    // first-level element that closed. XMPPParser starts libxml2 afresh at
    // such a point.
    std::uint64_t rootTagEnd() const { return rootTagEnd_; }
    std::uint64_t lastFirstLevelEnd() const { return firstLevelEnd_; }

private:
    enum class State {
        Start,
        Text,
        LessThan,
        Bang,
        XMLDeclaration,
        CData,
        StartName,
        InTag,
        AfterValue,
        EmptyEnd,
        AttributeName,
        AttributeEquals,
        AttributeQuote,
        AttributeValue,
        Reference,
        EntityName,
        CharacterReference,
        DecimalReference,
        HexReference,
        EndTagStart,
        EndName,
        EndTail,
        Done,
        Off,
    };

    std::optional<Failure> character(char32_t c);
    std::optional<Failure> refuse(const char* message);
    std::optional<Failure> restrict(const char* message);
    std::optional<Failure> closeStartTag();
    std::optional<Failure> popElement();

    State state_ = State::Start;
    State referenceReturn_ = State::Text;  // where a reference goes back to
    std::uint64_t offset_ = 0;
    bool failed_ = false;
    // UTF-8 decoding across pieces.
    char32_t pending_ = 0;
    int needed_ = 0;
    unsigned char lowest_ = 0x80, highest_ = 0xBF;  // the next continuation byte's range
    // The first bytes, for the encoding check; the start of the first tag.
    bool atDocumentStart_ = true;      // nothing but a byte order mark so far
    bool declarationAllowed_ = false;  // the "<" just read is the stream's first character
    // The current construct.
    std::string name_;         // the tag's name (UTF-8)
    std::string entity_;       // an entity reference's name
    std::string declaration_;  // the XML declaration (or the start of the "<!" construct)
    char32_t quote_ = 0;
    std::uint32_t referenceValue_ = 0;
    bool referenceDigits_ = false;
    int brackets_ = 0;            // "]" seen in a row (text and CDATA)
    std::size_t endMatched_ = 0;  // characters of the open element's name matched by an end tag
    std::vector<std::string> open_;
    std::uint64_t rootTagEnd_ = 0;
    std::uint64_t firstLevelEnd_ = 0;
};

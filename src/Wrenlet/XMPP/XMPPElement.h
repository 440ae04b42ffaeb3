#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One XML element of the chat stream: a name (with its prefix, if any), its
// namespace, attributes in document order (namespace declarations are plain
// "xmlns" / "xmlns:p" attributes) and children that are elements or text.
//
// Elements are built by the stream parser or by code that sends stanzas; an
// element is not shared between threads while it is being changed (the stream
// copies what it sends). XMLString() writes it compactly: no declaration, no
// indentation, text and attribute values escaped, characters that XML cannot
// carry (C0 controls other than tab, line feed and carriage return, broken
// UTF-8) replaced by U+FFFD, so whatever is written reads back.
class XMPPElement {
public:
    using Ptr = std::shared_ptr<XMPPElement>;

    // name may be "prefix:local". With a non-empty xmlns the element declares
    // it as its default namespace.
    explicit XMPPElement(std::string name, std::string xmlns = {});
    static Ptr elementWithName(std::string name, std::string xmlns = {});
    // An element with one text child.
    static Ptr elementWithName(std::string name, std::string xmlns, std::string text);

    // A deep copy.
    Ptr copy() const;

    const std::string& name() const { return name_; }  // qualified, as written
    std::string_view localName() const;
    std::string_view prefix() const;
    // The namespace the element is in: as resolved by the parser, or the one
    // given when it was built ("" when built without one).
    const std::string& xmlns() const { return namespace_; }
    void setNamespaceURI(std::string uri) { namespace_ = std::move(uri); }

    // Attributes.
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
    std::optional<std::string> attribute(std::string_view name) const;
    std::string attributeStringValue(std::string_view name) const;  // "" when absent
    bool hasAttribute(std::string_view name) const;
    // Replaces the value in place, or appends the attribute.
    void addAttribute(std::string_view name, std::string value);
    void removeAttribute(std::string_view name);
    // Room for this many attributes in all (a reader that knows the count).
    void reserveAttributes(std::size_t count) { attributes_.reserve(count); }

    // Children.
    struct Child {
        Ptr element;       // set for an element child
        std::string text;  // the text of a text child
    };
    const std::vector<Child>& children() const { return children_; }
    void addChild(Ptr element);
    void addText(std::string_view text);
    void removeChildren(std::string_view localName, std::string_view xmlns = {});
    void removeAllChildren() { children_.clear(); }
    // Child elements, optionally only those with this local name and namespace
    // ("" matches any namespace).
    std::vector<Ptr> elements() const;
    std::vector<Ptr> elementsForName(std::string_view localName, std::string_view xmlns = {}) const;
    Ptr elementForName(std::string_view localName, std::string_view xmlns = {}) const;
    // The concatenated text of the direct text children.
    std::string stringValue() const;
    void setStringValue(std::string_view text);  // replaces all children

    // Stanza helpers.
    std::string elementID() const { return attributeStringValue("id"); }
    std::string type() const { return attributeStringValue("type"); }

    // The compact XML text of the element.
    std::string XMLString() const;
    void appendXML(std::string& out) const;
    // The start tag only, unclosed children left out ("<stream:stream ...>").
    std::string startTagString() const;

    // Same name, namespace, attributes (in order) and children.
    bool isEqualToElement(const XMPPElement& other) const;
    // A rough measure of the memory the element holds (names, values, text).
    std::size_t contentSize() const;

private:
    std::string name_;
    std::string namespace_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<Child> children_;
};

// Escaping used by the writer, exposed for headers written by hand.
// Text: & < > escaped. Attribute values (in double quotes): & < > " and tab,
// line feed, carriage return as character references. Both replace what XML
// cannot carry with U+FFFD.
std::string XMPPEscapeText(std::string_view text);
std::string XMPPEscapeAttribute(std::string_view value);

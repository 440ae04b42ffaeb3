#include "Wrenlet/XMPP/XMPPElement.h"

#include <array>

#include "Platform/Foundation/PlatformUTF8.h"

namespace {

// The ASCII bytes written as they are in text and attribute values alike.
constexpr std::array<bool, 256> xmppElementPlainBytes() {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '&' && b != '<' && b != '>' && b != '"';
    return plain;
}
constexpr std::array<bool, 256> kXMPPElementPlainBytes = xmppElementPlainBytes();

// Appends text escaped for XML; attribute mode also escapes quotes and the
// white space that attribute normalisation would fold.
void xmppElementAppendEscaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII that needs no escaping goes in at once.
        std::size_t plain = i;
        while (plain < text.size() && kXMPPElementPlainBytes[static_cast<unsigned char>(text[plain])]) ++plain;
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    if (attribute)
                        out += "&quot;";
                    else
                        out.push_back('"');
                    break;
                case '\t':
                    if (attribute)
                        out += "&#9;";
                    else
                        out.push_back('\t');
                    break;
                case '\n':
                    if (attribute)
                        out += "&#10;";
                    else
                        out.push_back('\n');
                    break;
                case '\r':
                    out += "&#13;";
                    break;  // a raw CR would read back as LF
                default:
                    if (c < 0x20 || c == 0x7F) {
                        if (c == 0x7F)
                            out.push_back(static_cast<char>(c));  // allowed in XML 1.0
                        else
                            PlatformUTF8::append(out, PlatformUTF8::kReplacementCharacter);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = PlatformUTF8::decodeNext(text, i);
        if (cp == PlatformUTF8::kReplacementCharacter || cp == 0xFFFE || cp == 0xFFFF) {
            PlatformUTF8::append(out, PlatformUTF8::kReplacementCharacter);
        } else {
            out.append(text.substr(start, i - start));
        }
    }
}

}  // namespace

std::string XMPPEscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    xmppElementAppendEscaped(out, text, false);
    return out;
}

std::string XMPPEscapeAttribute(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    xmppElementAppendEscaped(out, value, true);
    return out;
}

XMPPElement::XMPPElement(std::string name, std::string xmlns) : name_(std::move(name)), namespace_(std::move(xmlns)) {
    if (!namespace_.empty()) {
        const auto p = prefix();
        attributes_.emplace_back(p.empty() ? std::string("xmlns") : "xmlns:" + std::string(p), namespace_);
    }
}

XMPPElement::Ptr XMPPElement::elementWithName(std::string name, std::string xmlns) {
    return std::make_shared<XMPPElement>(std::move(name), std::move(xmlns));
}

XMPPElement::Ptr XMPPElement::elementWithName(std::string name, std::string xmlns, std::string text) {
    auto element = elementWithName(std::move(name), std::move(xmlns));
    element->addText(text);
    return element;
}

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

std::string XMPPElement::attributeStringValue(std::string_view name) const {
    return attribute(name).value_or(std::string());
}

bool XMPPElement::hasAttribute(std::string_view name) const {
    return attribute(name).has_value();
}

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

void XMPPElement::addChild(Ptr element) {
    if (element) children_.push_back(Child{std::move(element), {}});
}

void XMPPElement::addText(std::string_view text) {
    if (text.empty()) return;
    if (!children_.empty() && !children_.back().element) {
        children_.back().text.append(text);
    } else {
        children_.push_back(Child{nullptr, std::string(text)});
    }
}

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

std::string XMPPElement::stringValue() const {
    std::string out;
    for (const auto& child : children_) {
        if (!child.element) out += child.text;
    }
    return out;
}

void XMPPElement::setStringValue(std::string_view text) {
    children_.clear();
    addText(text);
}

void XMPPElement::appendXML(std::string& out) const {
    out.push_back('<');
    out += name_;
    for (const auto& [key, value] : attributes_) {
        out.push_back(' ');
        out += key;
        out += "=\"";
        xmppElementAppendEscaped(out, value, true);
        out.push_back('"');
    }
    if (children_.empty()) {
        out += "/>";
        return;
    }
    out.push_back('>');
    for (const auto& child : children_) {
        if (child.element)
            child.element->appendXML(out);
        else
            xmppElementAppendEscaped(out, child.text, false);
    }
    out += "</";
    out += name_;
    out.push_back('>');
}

std::string XMPPElement::XMLString() const {
    std::string out;
    out.reserve(64 + contentSize());
    appendXML(out);
    return out;
}

std::string XMPPElement::startTagString() const {
    std::string out = "<" + name_;
    for (const auto& [key, value] : attributes_) {
        out += " " + key + "=\"";
        xmppElementAppendEscaped(out, value, true);
        out.push_back('"');
    }
    out.push_back('>');
    return out;
}

bool XMPPElement::isEqualToElement(const XMPPElement& other) const {
    if (name_ != other.name_ || namespace_ != other.namespace_ || attributes_ != other.attributes_ ||
        children_.size() != other.children_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const auto& a = children_[i];
        const auto& b = other.children_[i];
        if (static_cast<bool>(a.element) != static_cast<bool>(b.element)) return false;
        if (a.element ? !a.element->isEqualToElement(*b.element) : a.text != b.text) return false;
    }
    return true;
}

std::size_t XMPPElement::contentSize() const {
    std::size_t size = name_.size() + namespace_.size();
    for (const auto& [key, value] : attributes_) size += key.size() + value.size() + 4;
    for (const auto& child : children_) size += child.element ? child.element->contentSize() : child.text.size();
    return size;
}

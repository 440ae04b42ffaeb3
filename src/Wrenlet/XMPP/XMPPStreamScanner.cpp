#include "Wrenlet/XMPP/XMPPStreamScanner.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool xmppScannerIsXMLCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool xmppScannerIsBlank(char32_t c) {
    return c == 0x20 || c == 0x9 || c == 0xD || c == 0xA;
}

// XML 1.0 (fifth edition) names, as libxml2 reads them.
bool xmppScannerIsNameStart(char32_t c) {
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool xmppScannerIsNameCharacter(char32_t c) {
    return xmppScannerIsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void xmppScannerAppend(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::array<std::string_view, 5> kXMPPScannerEntities = {"lt", "gt", "amp", "apos", "quot"};

bool xmppScannerIsEntityPrefix(const std::string& name) {
    return std::any_of(kXMPPScannerEntities.begin(), kXMPPScannerEntities.end(),
                       [&](std::string_view entity) { return entity.substr(0, name.size()) == name; });
}

// The declaration's "encoding" value in lower case; "" without one.
std::string xmppScannerDeclaredEncoding(const std::string& declaration) {
    const auto at = declaration.find("encoding");
    if (at == std::string::npos) return {};
    std::size_t i = at + 8;
    while (i < declaration.size() && xmppScannerIsBlank(static_cast<unsigned char>(declaration[i]))) ++i;
    if (i >= declaration.size() || declaration[i] != '=') return {};
    ++i;
    while (i < declaration.size() && xmppScannerIsBlank(static_cast<unsigned char>(declaration[i]))) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const char quote = declaration[i++];
    std::string value;
    while (i < declaration.size() && declaration[i] != quote) {
        value += static_cast<char>(std::tolower(static_cast<unsigned char>(declaration[i])));
        ++i;
    }
    return value;
}

// A declaration longer than this is refused: real ones take a few dozen bytes.
constexpr std::size_t kXMPPScannerDeclarationLimit = 1024;

}  // namespace

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::refuse(const char* message) {
    failed_ = true;
    return Failure{"not-well-formed", message};
}

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::restrict(const char* message) {
    failed_ = true;
    return Failure{"restricted-xml", message};
}

namespace {

// Classes of single bytes for the runs read at once, one table look-up a byte:
// - plain text: ASCII that reads as plain text in character data (nothing a
//   tag, a reference or "]]>" starts with, no control character);
// - plain value: the same in an attribute value, where ">" and "]" are plain
//   too (the closing quote is checked apart);
// - name: ASCII that continues a name (tag and attribute names), what
//   xmppScannerIsNameCharacter accepts below 0x80.
enum : unsigned char { kXMPPScannerPlainText = 1, kXMPPScannerPlainValue = 2, kXMPPScannerName = 4 };

constexpr std::array<unsigned char, 256> xmppScannerByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const bool plain = (b >= 0x20 && b < 0x7F && b != '<' && b != '&' && b != '>' && b != ']') || b == '\t' ||
                           b == '\n' || b == '\r';
        const bool name = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ':' ||
                          b == '_' || b == '-' || b == '.';
        unsigned char c = 0;
        if (plain) c |= kXMPPScannerPlainText;
        if (plain || b == '>' || b == ']') c |= kXMPPScannerPlainValue;
        if (name) c |= kXMPPScannerName;
        classes[static_cast<std::size_t>(b)] = c;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kXMPPScannerByteClasses = xmppScannerByteClasses();

bool xmppScannerByteIs(unsigned char b, unsigned char byteClass) {
    return (kXMPPScannerByteClasses[b] & byteClass) != 0;
}

}  // namespace

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::scan(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (failed_ || state_ == State::Done || state_ == State::Off) return std::nullopt;
        auto b = static_cast<unsigned char>(bytes[at]);
        // Runs of ASCII name characters inside a tag's name, an attribute's
        // name or an end tag's name (as far as it matches the open element)
        // go in at once too; the byte that ends the run is read below.
        if (needed_ == 0 &&
            (state_ == State::StartName || state_ == State::AttributeName || state_ == State::EndName)) {
            const std::size_t from = at;
            if (state_ == State::EndName) {
                const std::string& open = open_.back();
                while (at < bytes.size() && endMatched_ < open.size() &&
                       xmppScannerByteIs(static_cast<unsigned char>(bytes[at]), kXMPPScannerName) &&
                       bytes[at] == open[endMatched_]) {
                    ++at;
                    ++endMatched_;
                }
            } else {
                while (at < bytes.size() && xmppScannerByteIs(static_cast<unsigned char>(bytes[at]), kXMPPScannerName))
                    ++at;
                if (state_ == State::StartName) name_.append(bytes.data() + from, at - from);
            }
            offset_ += at - from;
            if (at == bytes.size()) return std::nullopt;
            b = static_cast<unsigned char>(bytes[at]);
        }
        // Runs of plain ASCII inside text and attribute values (most of a
        // chat stream) change nothing but the offset: skipped whole.
        if (needed_ == 0 && (state_ == State::Text || state_ == State::AttributeValue)) {
            const bool text = state_ == State::Text;
            const std::size_t from = at;
            if (text) {
                while (at < bytes.size() &&
                       xmppScannerByteIs(static_cast<unsigned char>(bytes[at]), kXMPPScannerPlainText))
                    ++at;
            } else {
                const auto quote = static_cast<unsigned char>(quote_);
                while (at < bytes.size()) {
                    b = static_cast<unsigned char>(bytes[at]);
                    if (!xmppScannerByteIs(b, kXMPPScannerPlainValue) || b == quote) break;
                    ++at;
                }
            }
            if (at < bytes.size()) b = static_cast<unsigned char>(bytes[at]);
            if (at > from) {
                offset_ += at - from;
                if (text) {
                    atDocumentStart_ = false;
                    brackets_ = 0;
                }
            }
            if (at == bytes.size()) return std::nullopt;
        }
        ++offset_;
        if (state_ == State::Start) {
            // UTF-16, UCS-4 and EBCDIC show in the first bytes: libxml2's.
            if (b == 0x00 || b == 0xFE || b == 0xFF || b == 0x4C) {
                state_ = State::Off;
                return std::nullopt;
            }
            state_ = State::Text;
        } else if (offset_ == 2 && b == 0x00) {
            state_ = State::Off;
            return std::nullopt;
        }
        // The punctuation of tags, the bytes read one by one most often, is
        // taken here as character() takes it.
        if (needed_ == 0) {
            bool taken = false;
            switch (state_) {
                case State::Text:
                    if (b == '<') {
                        declarationAllowed_ = atDocumentStart_;
                        atDocumentStart_ = false;
                        state_ = State::LessThan;
                        taken = true;
                    }
                    break;
                case State::LessThan:
                    if (b == '/') {
                        state_ = State::EndTagStart;
                        taken = true;
                    } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':') {
                        name_.assign(1, static_cast<char>(b));
                        state_ = State::StartName;
                        taken = true;
                    }
                    break;
                case State::StartName:
                case State::InTag:
                case State::AfterValue:
                    if (b == ' ') {
                        state_ = State::InTag;
                        taken = true;
                    } else if (b == '>') {
                        closeStartTag();
                        taken = true;
                    }
                    break;
                case State::EndName:
                    if (b == '>' && endMatched_ > 0 && endMatched_ == open_.back().size()) {
                        popElement();
                        taken = true;
                    }
                    break;
                case State::AttributeName:
                    if (b == '=') {
                        state_ = State::AttributeQuote;
                        taken = true;
                    }
                    break;
                case State::AttributeQuote:
                    if (b == '\'' || b == '"') {
                        quote_ = b;
                        state_ = State::AttributeValue;
                        taken = true;
                    }
                    break;
                case State::AttributeValue:
                    if (b == quote_) {
                        state_ = State::AfterValue;
                        taken = true;
                    }
                    break;
                default:
                    break;
            }
            if (taken) continue;
        }
        char32_t c = 0;
        if (needed_ == 0) {
            if (b < 0x80) {
                c = b;
            } else if (b >= 0xC2 && b <= 0xDF) {
                pending_ = b & 0x1F;
                needed_ = 1;
                lowest_ = 0x80;
                highest_ = 0xBF;
            } else if (b >= 0xE0 && b <= 0xEF) {
                pending_ = b & 0x0F;
                needed_ = 2;
                lowest_ = b == 0xE0 ? 0xA0 : 0x80;
                highest_ = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                pending_ = b & 0x07;
                needed_ = 3;
                lowest_ = b == 0xF0 ? 0x90 : 0x80;
                highest_ = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                return refuse("the stream is not well-formed UTF-8");
            }
            if (needed_ > 0) continue;
        } else {
            if (b < lowest_ || b > highest_) return refuse("the stream is not well-formed UTF-8");
            pending_ = (pending_ << 6) | (b & 0x3F);
            lowest_ = 0x80;
            highest_ = 0xBF;
            if (--needed_ > 0) continue;
            c = pending_;
        }
        if (!xmppScannerIsXMLCharacter(c)) return refuse("a character that XML does not allow");
        if (auto failure = character(c)) return failure;
    }
    return std::nullopt;
}

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::closeStartTag() {
    open_.push_back(name_);
    if (open_.size() == 1) rootTagEnd_ = offset_;
    brackets_ = 0;
    state_ = State::Text;
    return std::nullopt;
}

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::popElement() {
    open_.pop_back();
    if (open_.size() == 1) firstLevelEnd_ = offset_;
    brackets_ = 0;
    state_ = open_.empty() ? State::Done : State::Text;
    return std::nullopt;
}

std::optional<XMPPStreamScanner::Failure> XMPPStreamScanner::character(char32_t c) {
    switch (state_) {
        case State::Start:
        case State::Done:
        case State::Off:
            return std::nullopt;
        case State::Text:
            if (c == '<') {
                declarationAllowed_ = atDocumentStart_;
                atDocumentStart_ = false;
                state_ = State::LessThan;
                return std::nullopt;
            }
            if (c != 0xFEFF) atDocumentStart_ = false;
            if (c == '&') {
                referenceReturn_ = State::Text;
                state_ = State::Reference;
            } else if (c == '>' && brackets_ >= 2 && !open_.empty()) {
                return refuse("\"]]>\" in text");
            }
            brackets_ = c == ']' ? brackets_ + 1 : 0;
            return std::nullopt;
        case State::LessThan:
            if (c == '!') {
                declaration_.clear();
                state_ = State::Bang;
            } else if (c == '?') {
                if (!declarationAllowed_) return restrict("processing instructions are not allowed");
                declaration_.clear();
                state_ = State::XMLDeclaration;
            } else if (c == '/') {
                state_ = State::EndTagStart;
            } else if (xmppScannerIsNameStart(c)) {
                name_.clear();
                xmppScannerAppend(name_, c);
                state_ = State::StartName;
            } else {
                return refuse("a \"<\" that starts no tag");
            }
            return std::nullopt;
        case State::Bang: {
            if (declaration_.empty() && c == '-') return restrict("comments are not allowed");
            if (c >= 0x80) return refuse("\"<!\" that starts nothing XML allows");
            declaration_ += static_cast<char>(c);
            const std::string_view cdata = "[CDATA[", doctype = "DOCTYPE";
            if (cdata.substr(0, declaration_.size()) == declaration_) {
                if (declaration_.size() < cdata.size()) return std::nullopt;
                if (open_.empty()) return refuse("a CDATA section outside the stream");
                brackets_ = 0;
                state_ = State::CData;
                return std::nullopt;
            }
            if (doctype.substr(0, declaration_.size()) == declaration_) {
                if (declaration_.size() < doctype.size()) return std::nullopt;
                return restrict("document type declarations are not allowed");
            }
            return refuse("\"<!\" that starts nothing XML allows");
        }
        case State::XMLDeclaration:
            // "<?xml" and a blank at the very start; anything else is a processing instruction.
            if (declaration_.size() < 3 ? c != static_cast<char32_t>("xml"[declaration_.size()])
                                        : declaration_.size() == 3 && !xmppScannerIsBlank(c)) {
                return restrict("processing instructions are not allowed");
            }
            xmppScannerAppend(declaration_, c);
            if (c == '>' && declaration_.size() >= 2 && declaration_[declaration_.size() - 2] == '?') {
                const std::string encoding = xmppScannerDeclaredEncoding(declaration_);
                state_ = encoding.empty() || encoding == "utf-8" ? State::Text : State::Off;
                return std::nullopt;
            }
            if (declaration_.size() > kXMPPScannerDeclarationLimit) return refuse("the XML declaration does not end");
            return std::nullopt;
        case State::CData:
            if (c == '>' && brackets_ >= 2) {
                brackets_ = 0;
                state_ = State::Text;
                return std::nullopt;
            }
            brackets_ = c == ']' ? brackets_ + 1 : 0;
            return std::nullopt;
        case State::StartName:
            if (xmppScannerIsNameCharacter(c)) {
                xmppScannerAppend(name_, c);
            } else if (xmppScannerIsBlank(c)) {
                state_ = State::InTag;
            } else if (c == '>') {
                return closeStartTag();
            } else if (c == '/') {
                state_ = State::EmptyEnd;
            } else {
                return refuse("a character that no tag name holds");
            }
            return std::nullopt;
        case State::InTag:
        case State::AfterValue:
            if (xmppScannerIsBlank(c)) {
                state_ = State::InTag;
            } else if (c == '>') {
                return closeStartTag();
            } else if (c == '/') {
                state_ = State::EmptyEnd;
            } else if (state_ == State::InTag && xmppScannerIsNameStart(c)) {
                state_ = State::AttributeName;
            } else {
                return refuse(state_ == State::AfterValue ? "attributes without white space between them"
                                                          : "a character that starts no attribute");
            }
            return std::nullopt;
        case State::EmptyEnd:
            if (c != '>') return refuse("\"/\" not followed by \">\" in a tag");
            if (open_.size() == 1) firstLevelEnd_ = offset_;
            state_ = open_.empty() ? State::Done : State::Text;
            brackets_ = 0;
            return std::nullopt;
        case State::AttributeName:
            if (xmppScannerIsNameCharacter(c)) return std::nullopt;
            if (xmppScannerIsBlank(c)) {
                state_ = State::AttributeEquals;
            } else if (c == '=') {
                state_ = State::AttributeQuote;
            } else {
                return refuse("an attribute name not followed by \"=\"");
            }
            return std::nullopt;
        case State::AttributeEquals:
            if (xmppScannerIsBlank(c)) return std::nullopt;
            if (c != '=') return refuse("an attribute name not followed by \"=\"");
            state_ = State::AttributeQuote;
            return std::nullopt;
        case State::AttributeQuote:
            if (xmppScannerIsBlank(c)) return std::nullopt;
            if (c != '"' && c != '\'') return refuse("an attribute value without quotes");
            quote_ = c;
            state_ = State::AttributeValue;
            return std::nullopt;
        case State::AttributeValue:
            if (c == quote_) {
                state_ = State::AfterValue;
            } else if (c == '<') {
                return refuse("\"<\" in an attribute value");
            } else if (c == '&') {
                referenceReturn_ = State::AttributeValue;
                state_ = State::Reference;
            }
            return std::nullopt;
        case State::Reference:
            if (c == '#') {
                referenceValue_ = 0;
                referenceDigits_ = false;
                state_ = State::CharacterReference;
                return std::nullopt;
            }
            entity_.clear();
            xmppScannerAppend(entity_, c);
            if (!xmppScannerIsNameStart(c) || !xmppScannerIsEntityPrefix(entity_)) {
                return refuse("a reference to an entity that is not declared");
            }
            state_ = State::EntityName;
            return std::nullopt;
        case State::EntityName:
            if (c == ';') {
                if (std::find(kXMPPScannerEntities.begin(), kXMPPScannerEntities.end(), entity_) ==
                    kXMPPScannerEntities.end()) {
                    return refuse("a reference to an entity that is not declared");
                }
                state_ = referenceReturn_;
                brackets_ = 0;
                return std::nullopt;
            }
            xmppScannerAppend(entity_, c);
            if (!xmppScannerIsNameCharacter(c) || !xmppScannerIsEntityPrefix(entity_)) {
                return refuse("a reference to an entity that is not declared");
            }
            return std::nullopt;
        case State::CharacterReference:
            if (c == 'x') {
                state_ = State::HexReference;
                return std::nullopt;
            }
            state_ = State::DecimalReference;
            [[fallthrough]];
        case State::DecimalReference:
        case State::HexReference: {
            if (c == ';') {
                if (!referenceDigits_) return refuse("a character reference without digits");
                if (!xmppScannerIsXMLCharacter(referenceValue_)) {
                    return refuse("a character reference to a character that XML does not allow");
                }
                state_ = referenceReturn_;
                brackets_ = 0;
                return std::nullopt;
            }
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = static_cast<int>(c - '0');
            } else if (state_ == State::HexReference && c >= 'a' && c <= 'f') {
                digit = static_cast<int>(c - 'a' + 10);
            } else if (state_ == State::HexReference && c >= 'A' && c <= 'F') {
                digit = static_cast<int>(c - 'A' + 10);
            }
            if (digit < 0) return refuse("a character reference that is not a number");
            referenceValue_ =
                referenceValue_ * (state_ == State::HexReference ? 16 : 10) + static_cast<unsigned>(digit);
            referenceDigits_ = true;
            if (referenceValue_ > 0x10FFFF) return refuse("a character reference beyond Unicode");
            return std::nullopt;
        }
        case State::EndTagStart:
            if (open_.empty()) return refuse("an end tag without an open element");
            if (!xmppScannerIsNameStart(c)) return refuse("a character that no tag name holds");
            endMatched_ = 0;
            state_ = State::EndName;
            [[fallthrough]];
        case State::EndName: {
            if (state_ == State::EndName && endMatched_ > 0 && !xmppScannerIsNameCharacter(c)) {
                if (endMatched_ != open_.back().size())
                    return refuse("an end tag that does not close the open element");
                if (c == '>') return popElement();
                if (!xmppScannerIsBlank(c)) return refuse("a character that no tag name holds");
                state_ = State::EndTail;
                return std::nullopt;
            }
            std::string piece;
            xmppScannerAppend(piece, c);
            const std::string& open = open_.back();
            if (open.compare(endMatched_, piece.size(), piece) != 0) {
                return refuse("an end tag that does not close the open element");
            }
            endMatched_ += piece.size();
            return std::nullopt;
        }
        case State::EndTail:
            if (xmppScannerIsBlank(c)) return std::nullopt;
            if (c != '>') return refuse("an end tag not closed by \">\"");
            return popElement();
    }
    return std::nullopt;
}

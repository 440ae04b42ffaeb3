#include "Platform/Foundation/PropertyList.h"

#include "Platform/Foundation/NSData+Base64.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformFileIO.h"

namespace {

constexpr int kMaxDepth = 512;

NSErrorPtr corruptError(const std::string& reason) {
    return NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                                    Json{{NSLocalizedDescriptionKey, "The property list is malformed: " + reason}});
}

// Base64 in <data> may be broken over lines and indented.
std::optional<NSData> base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    return base64DecodedData(compact);
}

// ---- Dates ----

std::string formatDate(double seconds) {
    const double whole = std::floor(seconds);
    const double fraction = seconds - whole;
    const std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string out = buffer;
    if (fraction > 0) {
        char digits[64];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, fraction);
        std::string text(digits, end);  // "0.25" or "2.5e-07"
        if (ec == std::errc() && text.rfind("0.", 0) == 0)
            out += text.substr(1);
        else {
            std::snprintf(digits, sizeof digits, "%.17f", fraction);
            std::string fixed = digits;
            while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
            out += fixed.substr(1);
        }
    }
    return out + "Z";
}

bool parseDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<double> parseDate(std::string_view text) {
    int year, month, day, hour, minute, second;
    if (text.size() < 20 || !parseDigits(text, 0, 4, year) || text[4] != '-' || !parseDigits(text, 5, 2, month) ||
        text[7] != '-' || !parseDigits(text, 8, 2, day) || text[10] != 'T' || !parseDigits(text, 11, 2, hour) ||
        text[13] != ':' || !parseDigits(text, 14, 2, minute) || text[16] != ':' || !parseDigits(text, 17, 2, second))
        return std::nullopt;
    static constexpr int daysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth[month - 1] || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    double fraction = 0;
    std::size_t i = 19;
    if (text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j == i + 1) return std::nullopt;
        std::string digits = "0" + std::string(text.substr(i, j - i));
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        i = j;
    }
    if (i + 1 != text.size() || text[i] != 'Z') return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const std::time_t t = timegm(&tm);
    return static_cast<double>(t) + fraction;
}

// ---- Numbers ----

std::string_view trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatReal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

// ---- Reading ----

bool isBlank(const xmlChar* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    return true;
}

std::string_view nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// The element children of a container; fails on stray text or entities.
bool elementChildren(const xmlNode* node, std::vector<const xmlNode*>& out, std::string& problem) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
            case XML_ELEMENT_NODE:
                out.push_back(child);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                if (!isBlank(child->content)) {
                    problem = "text outside of a value in <" + std::string(nameOf(node)) + ">";
                    return false;
                }
                break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                break;
            default:
                problem = "unexpected content in <" + std::string(nameOf(node)) + ">";
                return false;
        }
    }
    return true;
}

// The text of a leaf element; fails on child elements or entity references.
bool textOf(const xmlNode* node, std::string& out, std::string& problem) {
    out.clear();
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                if (child->content) out += reinterpret_cast<const char*>(child->content);
                break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                break;
            default:
                problem = "unexpected content in <" + std::string(nameOf(node)) + ">";
                return false;
        }
    }
    return true;
}

std::optional<PlistValue> parseValue(const xmlNode* node, int depth, std::string& problem) {
    if (depth > kMaxDepth) {
        problem = "nesting is too deep";
        return std::nullopt;
    }
    const std::string_view name = nameOf(node);
    if (name == "dict") {
        std::vector<const xmlNode*> children;
        if (!elementChildren(node, children, problem)) return std::nullopt;
        PlistValue::Dictionary dictionary;
        for (std::size_t i = 0; i < children.size(); i += 2) {
            if (nameOf(children[i]) != "key") {
                problem = "a dictionary entry does not start with <key>";
                return std::nullopt;
            }
            if (i + 1 >= children.size()) {
                problem = "a dictionary key has no value";
                return std::nullopt;
            }
            std::string key;
            if (!textOf(children[i], key, problem)) return std::nullopt;
            auto value = parseValue(children[i + 1], depth + 1, problem);
            if (!value) return std::nullopt;
            dictionary.insert_or_assign(std::move(key), std::move(*value));
        }
        return PlistValue(std::move(dictionary));
    }
    if (name == "array") {
        std::vector<const xmlNode*> children;
        if (!elementChildren(node, children, problem)) return std::nullopt;
        PlistValue::Array array;
        array.reserve(children.size());
        for (const xmlNode* child : children) {
            auto value = parseValue(child, depth + 1, problem);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue(std::move(array));
    }
    if (name == "true" || name == "false") {
        std::string text;
        if (!textOf(node, text, problem)) return std::nullopt;
        if (!isBlank(reinterpret_cast<const xmlChar*>(text.c_str()))) {
            problem = "<" + std::string(name) + "> is not empty";
            return std::nullopt;
        }
        return PlistValue(name == "true");
    }
    std::string text;
    if (!textOf(node, text, problem)) return std::nullopt;
    if (name == "string") {
        if (!PlistValue::isValidText(text)) {
            problem = "a string is not valid text";
            return std::nullopt;
        }
        return PlistValue(std::move(text));
    }
    if (name == "integer") {
        if (auto value = parseInteger(text)) return PlistValue(*value);
        problem = "bad integer \"" + text + "\"";
        return std::nullopt;
    }
    if (name == "real") {
        if (auto value = parseReal(text)) return PlistValue(*value);
        problem = "bad real \"" + text + "\"";
        return std::nullopt;
    }
    if (name == "date") {
        if (auto value = parseDate(trim(text))) return PlistValue(PlistDate{*value});
        problem = "bad date \"" + text + "\"";
        return std::nullopt;
    }
    if (name == "data") {
        if (auto value = base64Decode(text)) return PlistValue(std::move(*value));
        problem = "bad Base64 data";
        return std::nullopt;
    }
    problem = "unknown element <" + std::string(name) + ">";
    return std::nullopt;
}

void initLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// ---- Writing ----

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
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
            case '\r':
                out += "&#13;";  // a raw CR would be read back as LF
                break;
            default:
                out += c;
        }
    }
}

void writeValue(std::string& out, const PlistValue& value, int indent) {
    const auto tabs = [&out](int n) { out.append(static_cast<std::size_t>(n), '\t'); };
    tabs(indent);
    switch (value.type()) {
        case PlistValue::Type::Boolean:
            out += *value.asBoolean() ? "<true/>\n" : "<false/>\n";
            break;
        case PlistValue::Type::Integer:
            out += "<integer>" + std::to_string(*value.asInteger()) + "</integer>\n";
            break;
        case PlistValue::Type::Real:
            out += "<real>" + formatReal(*value.asReal()) + "</real>\n";
            break;
        case PlistValue::Type::String:
            out += "<string>";
            appendEscaped(out, *value.asString());
            out += "</string>\n";
            break;
        case PlistValue::Type::Date:
            out += "<date>" + formatDate(value.asDate()->secondsSince1970) + "</date>\n";
            break;
        case PlistValue::Type::Data:
            out += "<data>" + base64EncodedString(*value.asData()) + "</data>\n";
            break;
        case PlistValue::Type::Array:
            if (value.asArray()->empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const auto& element : *value.asArray()) writeValue(out, element, indent + 1);
            tabs(indent);
            out += "</array>\n";
            break;
        case PlistValue::Type::Dictionary:
            if (value.asDictionary()->empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, element] : *value.asDictionary()) {
                tabs(indent + 1);
                out += "<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                writeValue(out, element, indent + 1);
            }
            tabs(indent);
            out += "</dict>\n";
            break;
    }
}

}  // namespace

std::optional<PlistValue> PropertyList::read(std::string_view xml, NSErrorPtr* error) {
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) {
        NSErrorAssign(error, corruptError("the document is too large"));
        return std::nullopt;
    }
    initLibxml();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        NSErrorAssign(error, corruptError("no parser"));
        return std::nullopt;
    }
    xmlDocPtr doc = xmlCtxtReadMemory(context, xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string problem;
    std::optional<PlistValue> result;
    if (!doc) {
        problem = context->lastError.message ? context->lastError.message : "not XML";
        while (!problem.empty() && problem.back() == '\n') problem.pop_back();
    } else {
        const xmlNode* root = xmlDocGetRootElement(doc);
        if (!root) {
            problem = "no root element";
        } else if (nameOf(root) == "plist") {
            std::vector<const xmlNode*> children;
            if (elementChildren(root, children, problem)) {
                if (children.size() != 1)
                    problem = "<plist> must hold exactly one value";
                else
                    result = parseValue(children.front(), 1, problem);
            }
        } else {
            result = parseValue(root, 1, problem);
        }
        xmlFreeDoc(doc);
    }
    xmlFreeParserCtxt(context);
    if (!result) NSErrorAssign(error, corruptError(problem));
    return result;
}

std::optional<PlistValue> PropertyList::readFile(const std::string& path, NSErrorPtr* error) {
    auto content = PlatformFileIO::read(path, error);
    if (!content) return std::nullopt;
    return read(*content, error);
}

std::optional<std::string> PropertyList::xmlString(const PlistValue& value, NSErrorPtr* error) {
    std::string problem;
    if (!value.isValid(&problem)) {
        NSErrorAssign(error, NSError::errorWithDomain(
                                 NSCocoaErrorDomain, NSPropertyListWriteInvalidError,
                                 Json{{NSLocalizedDescriptionKey, "The value is not a property list: " + problem}}));
        return std::nullopt;
    }
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeFile(const PlistValue& value, const std::string& path, NSErrorPtr* error,
                             PlatformFileIO::Durability durability) {
    auto xml = xmlString(value, error);
    return xml && PlatformFileIO::writeAtomically(path, *xml, std::nullopt, error, durability);
}

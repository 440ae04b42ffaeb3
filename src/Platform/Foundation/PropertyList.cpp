/*
 * Converts between XML property lists and PlistValue trees. Reading takes the text through a
 * libxml2 document to a recursive descent over its nodes; the strict and the lenient read share
 * the document handling and differ only in the function that receives the value element. Inside, a
 * failure travels as an empty optional plus a problem text, which becomes an NSError at the
 * outermost step. Writing validates the whole value first and then appends to a single string
 * recursively, so the writing helpers have no failure path of their own. Dates pass through
 * decimal text in both directions.
 */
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
#include "Platform/Foundation/PlatformNumberText.h"

namespace {

// Bounds the recursion of parseValue and with it the stack. The top-level value has depth 1, so
// the check lets depth 512 pass and stops at 513.
constexpr int kMaxDepth = 512;

// The malformed-document failures found in this code share one error code; only the reason in the
// description tells them apart.
NSErrorPtr corruptError(const std::string& reason) {
    return NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                                    Json{{NSLocalizedDescriptionKey, "The property list is malformed: " + reason}});
}

// Base64 in <data> may be broken over lines and indented.
std::optional<NSData> base64Decode(std::string_view text) {
    // The blanks go first so that the decoder sees one unbroken run: "QUJD", a line break, a tab
    // and "REVG" become "QUJDREVG".
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    return base64DecodedData(compact);
}

// ---- Dates ----
//
// A date is written as the UTC time of its whole second below it and the
// decimal fraction that remains, and read back by adding them as decimals,
// so that every storable date reads back as exactly the same double: the
// writer takes the shortest decimal that names the double and splits it
// without arithmetic (a negative time's fraction is the ten's complement of
// its decimal digits), and the reader joins the parts into one decimal text
// and rounds once.

std::string_view trimPlistBlanks(std::string_view text) {
    // These four are the white space of XML. Anything else, such as a no-break space, stays in the
    // text and makes the date fail.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// 1 - 0.<digits> as the digits of a fraction of the same length ("25" -> "75",
// "001" -> "999"); digits must not be all zeros.
std::string tensComplement(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Taking the last non-zero digit from 10 and those before it from 9 does the borrowing in one
    // pass: "25" gives 9 - 2 = 7 and 10 - 5 = 5. Trailing zeros had to go first, because 10 - 0 is
    // not a single digit.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const bool last = i + 1 == digits.size();
        digits[i] = static_cast<char>('0' + (last ? 10 : 9) - (digits[i] - '0'));
    }
    return digits;
}

// Precondition: the date is storable (PlistValue::isValid).
std::string formatDate(double seconds) {
    char decimal[512];  // the fixed form of any storable time fits
    // Without a precision, to_chars gives the shortest digits that read back as this double, and
    // the fixed form keeps out an exponent, which the split at the point could not handle.
    const auto [end, ec] = std::to_chars(decimal, decimal + sizeof decimal, seconds, std::chars_format::fixed);
    std::string_view text(decimal, ec == std::errc() ? static_cast<std::size_t>(end - decimal) : 0);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto point = text.find('.');
    // Without a point, substr takes the whole text, so a time in whole seconds needs no case of
    // its own.
    std::int64_t whole = PlatformNumberText::integerFromText(text.substr(0, point), false).value_or(0);
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // The calendar fields need the whole second below the time, and the fraction counts upwards
    // from it. For -1.25 the parts are 1 and "25"; they become -2 and "75", written as 23:59:58.75
    // on 31 December 1969. A negative time without a fraction only changes its sign.
    if (negative) {
        whole = -whole;
        if (!fraction.empty()) {
            whole -= 1;
            fraction = tensComplement(std::move(fraction));
        }
    }
    const std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    // Zero padding keeps the columns fixed, which parseDate relies on: the year 1 is written as
    // 0001.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string out = buffer;
    if (!fraction.empty()) out += "." + fraction;
    return out + "Z";
}

// Takes exactly count digits; a sign or a blank fails. After a failure value may hold part of a
// number, so it is to be used only when the result is true. The callers ask for 2 or 4 digits,
// which an int holds easily.
bool parseDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "YYYY-MM-DDTHH:MM:SS[.fraction]Z" in UTC, years 0001 to 9999, seconds 00
// to 59 (no leap second: the writer never writes one); only dates that the
// writer can write again.
std::optional<double> parseDate(std::string_view text) {
    int year, month, day, hour, minute, second;
    // The size test stands first because the code reads fixed positions up to text[19]; 20 is the
    // length of a date without a fraction. All six fields are set once the chain has passed, since
    // it stops at the first mismatch.
    if (text.size() < 20 || !parseDigits(text, 0, 4, year) || text[4] != '-' || !parseDigits(text, 5, 2, month) ||
        text[7] != '-' || !parseDigits(text, 8, 2, day) || text[10] != 'T' || !parseDigits(text, 11, 2, hour) ||
        text[13] != ':' || !parseDigits(text, 14, 2, minute) || text[16] != ':' || !parseDigits(text, 17, 2, second))
        return std::nullopt;
    static constexpr int daysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth[month - 1] || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    std::string_view fraction;
    std::size_t i = 19;
    // Position 19 holds either the point of a fraction or the closing Z.
    if (text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // A point needs at least one digit after it, so "00.Z" is refused.
        if (j == i + 1) return std::nullopt;
        fraction = text.substr(i + 1, j - i - 1);
        i = j;
    }
    // The Z must be the last character, so a zone offset such as +01:00 or trailing text is
    // refused.
    if (i + 1 != text.size() || text[i] != 'Z') return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm takes the fields as UTC; mktime would apply the machine's time zone.
    const std::int64_t t = static_cast<std::int64_t>(timegm(&tm));
    // Without trailing zeros ".50" equals ".5", and ".000" counts as no fraction at all. That also
    // keeps the rule of tensComplement that the digits are not all zeros.
    std::string digits(fraction);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    double value = static_cast<double>(t);
    // This undoes the split made by formatDate. For 23:59:58.75 on 31 December 1969, t is -2 and
    // digits is "75", so the text is "-1.25". At t = -1 the whole part becomes 0, and the minus
    // sign is kept because it is put in front as text.
    if (!digits.empty()) {
        // t + 0.digits as one decimal; for t < 0 that is -((-t - 1) + (1 - 0.digits)).
        const std::string decimal =
            t >= 0 ? std::to_string(t) + "." + digits : "-" + std::to_string(-t - 1) + "." + tensComplement(digits);
        const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
        if (ec != std::errc() || end != decimal.data() + decimal.size()) return std::nullopt;
    }
    // A fraction may round a last second of 9999 up to the year 10000.
    if (!PlistValue(PlistDate{value}).isValid()) return std::nullopt;
    return value;
}

// ---- Reading ----

bool isBlank(const xmlChar* text) {
    // A node may have no content at all, which counts as blank.
    if (!text) return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    return true;
}

// The view points into the document and must not be used after xmlFreeDoc, so problem texts copy
// the name.
std::string_view nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// The element children of a container; fails on stray text or entities.
bool elementChildren(const xmlNode* node, std::vector<const xmlNode*>& out, std::string& problem) {
    // Keeps document order, which the pairing of keys and values depends on. Blank text between
    // the elements is indentation and is passed over.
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
            // The parser is not asked to substitute entities, so a reference to one declared in
            // the document arrives as a node of its own and is refused here.
            default:
                problem = "unexpected content in <" + std::string(nameOf(node)) + ">";
                return false;
        }
    }
    return true;
}

// The text of a leaf element; fails on child elements or entity references.
bool textOf(const xmlNode* node, std::string& out, std::string& problem) {
    // The text can come in several nodes, because a comment or CDATA section splits it: "ab", a
    // comment and "cd" read as "abcd". After a failure out may hold the part gathered so far.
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

// Turns one element into a value and goes down into containers with depth + 1. The first failure
// sets problem and is passed up through each level, so one bad leaf fails every container around
// it.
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
        // Children come in pairs, the key at an even index and its value right after it. With key,
        // string, key as children, i reaches 2 and finds no index 3, so the last key is reported
        // as having no value.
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
            // When a key occurs twice, the later value replaces the earlier one.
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
        // Blanks and comments inside the element are allowed, so a line break between the tags
        // does no harm; any other text is an error.
        if (!isBlank(reinterpret_cast<const xmlChar*>(text.c_str()))) {
            problem = "<" + std::string(name) + "> is not empty";
            return std::nullopt;
        }
        return PlistValue(name == "true");
    }
    // The remaining names are leaves and need their text. An unknown element also passes through
    // here, so one with child elements is reported as unexpected content and not as unknown.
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
        if (auto value = PlatformNumberText::integerFromText(text, true, true)) return PlistValue(*value);
        problem = "bad integer \"" + text + "\"";
        return std::nullopt;
    }
    if (name == "real") {
        if (auto value = PlatformNumberText::realFromText(text)) return PlistValue(*value);
        problem = "bad real \"" + text + "\"";
        return std::nullopt;
    }
    if (name == "date") {
        // parseDate reads by column, so blanks around the date have to be removed first. The
        // message below still quotes the text as it stood.
        if (auto value = parseDate(trimPlistBlanks(text))) return PlistValue(PlistDate{*value});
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

// libxml2 wants its global set-up done before several threads parse. call_once makes threads that
// arrive together wait until the first has finished it.
void initLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// ---- Writing ----

void plistAppendEscaped(std::string& out, std::string_view text) {
    // Going byte by byte is enough for UTF-8, because the bytes of a multi-byte character are all
    // above the ASCII range and match no case. Quotes need no escape, since the text is put
    // between tags and not in attributes.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                // XML does not allow the sequence ]]> in plain text; escaping each > rules it out.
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

// Appends the value as one or more full lines, each container one tab deeper than its parent. The
// value must have passed isValid, which xmlString checks before the first call.
void writeValue(std::string& out, const PlistValue& value, int indent) {
    const auto tabs = [&out](int n) { out.append(static_cast<std::size_t>(n), '\t'); };
    tabs(indent);
    // The type decides which accessor holds a value, so each case dereferences only its own.
    switch (value.type()) {
        case PlistValue::Type::Boolean:
            out += *value.asBoolean() ? "<true/>\n" : "<false/>\n";
            break;
        case PlistValue::Type::Integer:
            out += "<integer>" + std::to_string(*value.asInteger()) + "</integer>\n";
            break;
        case PlistValue::Type::Real:
            out += "<real>" + PlatformNumberText::realText(*value.asReal()) + "</real>\n";
            break;
        case PlistValue::Type::String:
            // No line break or indentation goes between the tags, since textOf would return it as
            // part of the string.
            out += "<string>";
            plistAppendEscaped(out, *value.asString());
            out += "</string>\n";
            break;
        case PlistValue::Type::Date:
            out += "<date>" + formatDate(value.asDate()->secondsSince1970) + "</date>\n";
            break;
        case PlistValue::Type::Data:
            out += "<data>" + base64EncodedString(*value.asData()) + "</data>\n";
            break;
        case PlistValue::Type::Array:
            // An empty container is written as a single tag; it has no children, so it reads back
            // as empty.
            if (value.asArray()->empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const auto& element : *value.asArray()) writeValue(out, element, indent + 1);
            // The elements ended with line breaks, so the closing tag has to be indented again.
            tabs(indent);
            out += "</array>\n";
            break;
        case PlistValue::Type::Dictionary:
            if (value.asDictionary()->empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            // The key's line comes directly before its value, the order that the reader pairs them
            // by. The blanks between them are ignored on reading.
            for (const auto& [key, element] : *value.asDictionary()) {
                tabs(indent + 1);
                out += "<key>";
                plistAppendEscaped(out, key);
                out += "</key>\n";
                writeValue(out, element, indent + 1);
            }
            tabs(indent);
            out += "</dict>\n";
            break;
    }
}

}  // namespace

namespace {

// The top-level dictionary of a user's file, entry by entry: an entry that
// cannot be read (a bad value, a key without a value, a stray element) is
// left out and named in skipped; every other entry is kept.
std::optional<PlistValue> parseDictionaryKeepingReadableEntries(const xmlNode* node, std::vector<std::string>& skipped,
                                                                std::string& problem) {
    // Only this level is lenient. Values go through the strict parseValue, so an array with one
    // bad element is left out as a whole. A dictionary with no readable entry gives an empty
    // dictionary and not a failure.
    if (nameOf(node) != "dict") {
        problem = "the top level is not a dictionary";
        return std::nullopt;
    }
    std::vector<const xmlNode*> children;
    // Unlike elementChildren, this passes over stray text and entity references between entries
    // without failing.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) children.push_back(child);
    }
    PlistValue::Dictionary dictionary;
    std::size_t i = 0;
    while (i < children.size()) {
        std::string key;
        std::string entryProblem;
        // Moving on by one element finds the next key again. A key that holds a child element is
        // unreadable, and its value then counts as a stray element too, so that pair puts two
        // names in skipped.
        if (nameOf(children[i]) != "key" || !textOf(children[i], key, entryProblem)) {
            skipped.push_back("<" + std::string(nameOf(children[i])) + ">");
            ++i;
            continue;
        }
        // A key right after a key means that the first has no value. Only the first is dropped:
        // for A, B, 1 the key A is skipped and B still gets 1.
        if (i + 1 >= children.size() || nameOf(children[i + 1]) == "key") {
            skipped.push_back(key);
            ++i;
            continue;
        }
        // The dictionary itself has depth 1, so its values start at 2 and meet the same nesting
        // limit as in a strict read.
        auto value = parseValue(children[i + 1], 2, entryProblem);
        // The key is moved only on success, so the other branch can still name it. If a repeated
        // key has a bad value the second time, the earlier value stays and the key is listed as
        // skipped.
        if (value && PlistValue::isValidText(key)) {
            dictionary.insert_or_assign(std::move(key), std::move(*value));
        } else {
            skipped.push_back(key);
        }
        // Key and value are both used up, whether or not the value could be read.
        i += 2;
    }
    return PlistValue(std::move(dictionary));
}

// Parses the document and hands its one value element (the child of
// <plist>, or the root itself) to readValue.
template <typename ReadValue>
std::optional<PlistValue> readPropertyListDocument(std::string_view xml, NSErrorPtr* error, ReadValue readValue) {
    // libxml2 takes the length as an int, so a longer text would not survive the cast below.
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
    // Without the recover option, malformed XML gives no document. NONET forbids network access,
    // and the other two flags keep libxml2 from printing messages; the text is taken from the
    // context instead. The encoding given here takes precedence over the one the document
    // declares.
    xmlDocPtr doc = xmlCtxtReadMemory(context, xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string problem;
    std::optional<PlistValue> result;
    if (!doc) {
        // The message belongs to the context, so it is copied before the context is freed. Its
        // closing line break is cut off to fit the error description.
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
                    result = readValue(children.front(), problem);
            }
        } else {
            result = readValue(root, problem);
        }
        // The result owns copies of its text, so the nodes can go now.
        xmlFreeDoc(doc);
    }
    xmlFreeParserCtxt(context);
    // Entries skipped by a lenient read use a problem text of their own and never lead to this
    // error.
    if (!result) NSErrorAssign(error, corruptError(problem));
    return result;
}

}  // namespace

std::optional<PlistValue> PropertyList::read(std::string_view xml, NSErrorPtr* error) {
    return readPropertyListDocument(
        xml, error, [](const xmlNode* node, std::string& problem) { return parseValue(node, 1, problem); });
}

std::optional<PlistValue> PropertyList::readDictionaryKeepingReadableEntries(std::string_view xml,
                                                                             std::vector<std::string>& skippedKeys,
                                                                             NSErrorPtr* error) {
    // Cleared before anything can fail, so the list speaks only of this call and is empty when no
    // dictionary is returned.
    skippedKeys.clear();
    return readPropertyListDocument(xml, error, [&skippedKeys](const xmlNode* node, std::string& problem) {
        return parseDictionaryKeepingReadableEntries(node, skippedKeys, problem);
    });
}

std::optional<PlistValue> PropertyList::readFile(const std::string& path, NSErrorPtr* error) {
    // A failure to read the file is reported by the file layer through error; the corrupt error is
    // for contents that could not be parsed.
    auto content = PlatformFileIO::read(path, error);
    if (!content) return std::nullopt;
    return read(*content, error);
}

std::optional<std::string> PropertyList::xmlString(const PlistValue& value, NSErrorPtr* error) {
    std::string problem;
    // Checking the whole tree before writing lets formatDate and writeValue do without error
    // returns.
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
    // An invalid value stops before the file is touched, so a file already at path keeps its
    // contents.
    return xml && PlatformFileIO::writeAtomically(path, *xml, std::nullopt, error, durability);
}

#include "Platform/Foundation/NSJSONSerialization.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformUTF8.h"

namespace {

constexpr int kMaximumDepth = 512;
constexpr const char* kReadFailure = "The data couldn’t be read because it isn’t in the correct format.";
constexpr const char* kWriteFailure = "The data couldn’t be written because it isn’t in the correct format.";

bool jsonFail(NSErrorPtr* error, const char* sentence, const std::string& reason) {
    if (error) {
        const long code = sentence == kWriteFailure ? NSPropertyListWriteInvalidError : NSPropertyListReadCorruptError;
        *error = NSError::errorWithDomain(
            NSCocoaErrorDomain, code, Json{{NSLocalizedDescriptionKey, std::string(sentence) + " (" + reason + ")"}});
    }
    return false;
}

// Nesting depth of JSON text, counted outside strings (the parser itself does
// not recurse, but every consumer of the value does).
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaximumDepth) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

class Writer {
public:
    Writer(NSJSONWritingOptions options, NSErrorPtr* error) : options_(options), error_(error) {}

    bool write(const Json& value, int depth) {
        switch (value.type()) {
            case Json::value_t::null:
                out_ += "null";
                return true;
            case Json::value_t::boolean:
                out_ += value.get<bool>() ? "true" : "false";
                return true;
            case Json::value_t::number_integer:
                out_ += std::to_string(value.get<std::int64_t>());
                return true;
            case Json::value_t::number_unsigned:
                out_ += std::to_string(value.get<std::uint64_t>());
                return true;
            case Json::value_t::number_float:
                return writeDouble(value.get<double>());
            case Json::value_t::string:
                return writeString(value.get_ref<const std::string&>());
            case Json::value_t::array:
                return writeArray(value, depth + 1);
            case Json::value_t::object:
                return writeObject(value, depth + 1);
            case Json::value_t::binary:
            case Json::value_t::discarded:
                break;
        }
        return jsonFail(error_, kWriteFailure, "Invalid type in JSON write");
    }

    std::string take() { return std::move(out_); }

private:
    bool pretty() const { return (options_ & NSJSONWritingPrettyPrinted) != 0; }

    void newline(int depth) {
        if (!pretty()) return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    bool writeDouble(double number) {
        if (std::isnan(number)) return jsonFail(error_, kWriteFailure, "Invalid number value (NaN) in JSON write");
        if (std::isinf(number)) return jsonFail(error_, kWriteFailure, "Invalid number value (infinite) in JSON write");
        if (number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0) {  // 2^53: exact as an integer
            out_ += std::to_string(static_cast<std::int64_t>(number));
        } else {
            out_ += Json(number).dump();  // shortest text that reads back the same number
        }
        return true;
    }

    // "\u" and four lower-case hex digits of one UTF-16 unit.
    void writeUnicodeEscape(unsigned unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out_ += kHex[(unit >> shift) & 0xF];
    }

    bool writeString(const std::string& text) {
        out_ += '"';
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t start = i;
            const char32_t cp = PlatformUTF8::decodeNext(text, i);
            if (cp == PlatformUTF8::kReplacementCharacter && text.compare(start, i - start, "\xEF\xBF\xBD") != 0) {
                return jsonFail(error_, kWriteFailure, "Invalid string value (not UTF-8) in JSON write");
            }
            switch (cp) {
                case '"':
                    out_ += "\\\"";
                    continue;
                case '\\':
                    out_ += "\\\\";
                    continue;
                case '\b':
                    out_ += "\\b";
                    continue;
                case '\f':
                    out_ += "\\f";
                    continue;
                case '\n':
                    out_ += "\\n";
                    continue;
                case '\r':
                    out_ += "\\r";
                    continue;
                case '\t':
                    out_ += "\\t";
                    continue;
                case '/':
                    out_ += (options_ & NSJSONWritingWithoutEscapingSlashes) ? "/" : "\\/";
                    continue;
                default:
                    break;
            }
            if (cp < 0x20) {
                writeUnicodeEscape(static_cast<unsigned>(cp));
            } else if (cp >= 0x80 && (options_ & PlatformJSONWritingEscapeNonASCII)) {
                if (cp >= 0x10000) {
                    writeUnicodeEscape(0xD800 + ((cp - 0x10000) >> 10));
                    writeUnicodeEscape(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    writeUnicodeEscape(static_cast<unsigned>(cp));
                }
            } else {
                out_.append(text, start, i - start);
            }
        }
        out_ += '"';
        return true;
    }

    bool writeArray(const Json& array, int depth) {
        if (depth > kMaximumDepth) return jsonFail(error_, kWriteFailure, "JSON value nested too deeply");
        out_ += '[';
        bool first = true;
        for (const Json& element : array) {
            if (!first) out_ += ',';
            first = false;
            newline(depth);
            if (!write(element, depth)) return false;
        }
        if (!first) newline(depth - 1);
        out_ += ']';
        return true;
    }

    bool writeObject(const Json& object, int depth) {
        if (depth > kMaximumDepth) return jsonFail(error_, kWriteFailure, "JSON value nested too deeply");
        out_ += '{';
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first) out_ += ',';
            first = false;
            newline(depth);
            if (!writeString(it.key())) return false;
            out_ += pretty() ? " : " : ":";
            if (!write(it.value(), depth)) return false;
        }
        if (!first) newline(depth - 1);
        out_ += '}';
        return true;
    }

    NSJSONWritingOptions options_;
    NSErrorPtr* error_;
    std::string out_;
};

std::optional<std::string> writeJSON(const Json& object, NSJSONWritingOptions options, NSErrorPtr* error) {
    if (!object.is_object() && !object.is_array() && !(options & NSJSONWritingFragmentsAllowed)) {
        jsonFail(error, kWriteFailure, "Invalid top-level type in JSON write");
        return std::nullopt;
    }
    Writer writer(options, error);
    if (!writer.write(object, 0)) return std::nullopt;
    return writer.take();
}

}  // namespace

std::optional<Json> NSJSONSerialization::JSONObjectWithData(std::string_view data, NSJSONReadingOptions options,
                                                            NSErrorPtr* error) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    if (nestingDepth(data) > kMaximumDepth) {
        jsonFail(error, kReadFailure, "JSON text nested too deeply");
        return std::nullopt;
    }
    // Parsed into the result itself: a value is never copied (a copy recurses
    // once per level).
    std::optional<Json> value;
    try {
        value.emplace(Json::parse(data.begin(), data.end()));
    } catch (const Json::exception& e) {  // syntax errors, and numbers beyond a double (out_of_range)
        // nlohmann's text after its "[json.exception.<kind>.N] " tag
        std::string reason = e.what();
        if (const auto tag = reason.find("] "); tag != std::string::npos) reason.erase(0, tag + 2);
        jsonFail(error, kReadFailure, reason);
        return std::nullopt;
    }
    if (!value->is_object() && !value->is_array() && !(options & NSJSONReadingAllowFragments)) {
        jsonFail(error, kReadFailure,
                 "JSON text did not start with array or object and option to allow fragments not set");
        return std::nullopt;
    }
    return value;
}

std::optional<Json> NSJSONSerialization::JSONObjectWithData(const NSData& data, NSJSONReadingOptions options,
                                                            NSErrorPtr* error) {
    return JSONObjectWithData(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options,
                              error);
}

std::optional<NSData> NSJSONSerialization::dataWithJSONObject(const Json& object, NSJSONWritingOptions options,
                                                              NSErrorPtr* error) {
    auto text = writeJSON(object, options, error);
    if (!text) return std::nullopt;
    return dataFromString(*text);
}

bool NSJSONSerialization::isValidJSONObject(const Json& object) {
    return (object.is_object() || object.is_array()) && writeJSON(object, 0, nullptr).has_value();
}

#include "General/Web/WebPage/ZUNScriptLiteral.h"

#include <nlohmann/json.hpp>

std::string ZUNScriptLiteralFromJSON(const Json& value) {
    // JSON's structure is plain ASCII, so the sequences rewritten below can
    // only sit inside strings, where the escaped forms read back the same.
    const std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
            (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '<' && i + 1 < json.size() && json[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

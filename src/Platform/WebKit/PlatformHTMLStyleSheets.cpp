#include "Platform/WebKit/PlatformHTMLStyleSheets.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/WebKit/PlatformHTMLRenderer.h"

namespace {

// 0, 1, 2 for the openers "{", "(", "["; 3, 4, 5 for their closers; -1 else.
int styleBracket(char c) {
    switch (c) {
        case '{':
            return 0;
        case '(':
            return 1;
        case '[':
            return 2;
        case '}':
            return 3;
        case ')':
            return 4;
        case ']':
            return 5;
        default:
            return -1;
    }
}

// The position after the comment that starts at i ("/*"), or the end.
std::size_t styleCommentEnd(std::string_view text, std::size_t i) {
    const std::size_t end = text.find("*/", i + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
}

bool styleIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view styleTrimmed(std::string_view text) {
    while (!text.empty() && styleIsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && styleIsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Whether text at i starts the at-keyword (ASCII case ignored), followed by
// no more of a name.
bool styleAtKeyword(std::string_view text, std::size_t i, std::string_view keyword) {
    if (text.size() - i < keyword.size() + 1 || text[i] != '@') return false;
    for (std::size_t k = 0; k < keyword.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(text[i + 1 + k])) != keyword[k]) return false;
    }
    const std::size_t after = i + 1 + keyword.size();
    if (after == text.size()) return true;
    const unsigned char next = static_cast<unsigned char>(text[after]);
    return !(std::isalnum(next) || next == '-' || next == '_' || next >= 0x80);
}

// The end of a statement at-rule starting at i: after its ";" outside
// strings and brackets, or the end.
std::size_t styleStatementEnd(std::string_view text, std::size_t i) {
    int depth = 0;
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ';' && depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// A quoted string at the start of text: its content (escapes of the quote
// and the backslash taken), and the rest after it.
std::optional<std::pair<std::string, std::string_view>> styleQuoted(std::string_view text) {
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) return std::nullopt;
    const char quote = text.front();
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            value += text[++i];
        } else if (text[i] == quote) {
            return std::make_pair(value, text.substr(i + 1));
        } else {
            value += text[i];
        }
    }
    return std::nullopt;
}

}  // namespace

PlatformHTMLStyleSheets::PlatformHTMLStyleSheets(PlatformHTMLResources& resources, Resolver resolve)
    : resources_(resources), resolve_(std::move(resolve)) {}

std::string PlatformHTMLStyleSheets::guarded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int depth[3] = {0, 0, 0};
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            out += ' ';
            i = styleCommentEnd(text, i);
            continue;
        }
        const int bracket = styleBracket(c);
        if (bracket >= 0 && bracket < 3 && depth[bracket] == kMaximumNesting) {
            // One level too deep: everything up to the bracket that closes it
            // goes, comments skipped as above.
            const char open = c, close = "})]"[bracket];
            int level = 1;
            ++i;
            while (i < text.size() && level > 0) {
                if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                    i = styleCommentEnd(text, i);
                    continue;
                }
                if (text[i] == open) ++level;
                if (text[i] == close) --level;
                ++i;
            }
            out += ' ';
            continue;
        }
        if (bracket >= 0 && bracket < 3) ++depth[bracket];
        if (bracket >= 3 && depth[bracket - 3] > 0) --depth[bracket - 3];
        out += c;
        ++i;
    }
    return out;
}

std::vector<PlatformHTMLStyleSheets::Import> PlatformHTMLStyleSheets::leadingImports(std::string_view text) {
    std::vector<Import> imports;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && styleIsSpace(text[i])) ++i;
        const bool charset = styleAtKeyword(text, i, "charset");
        if (!charset && !styleAtKeyword(text, i, "import")) break;
        const std::size_t start = i + (charset ? 8 : 7);
        const std::size_t end = styleStatementEnd(text, start);
        i = end;
        if (charset) continue;
        std::string_view prelude = text.substr(start, end - start);
        if (!prelude.empty() && prelude.back() == ';') prelude.remove_suffix(1);
        prelude = styleTrimmed(prelude);
        Import import;
        std::string_view rest;
        if (prelude.size() >= 4 && std::tolower(static_cast<unsigned char>(prelude[0])) == 'u' &&
            std::tolower(static_cast<unsigned char>(prelude[1])) == 'r' &&
            std::tolower(static_cast<unsigned char>(prelude[2])) == 'l' && prelude[3] == '(') {
            std::string_view inside = styleTrimmed(prelude.substr(4));
            if (auto quoted = styleQuoted(inside)) {
                import.url = quoted->first;
                inside = styleTrimmed(quoted->second);
                if (inside.empty() || inside.front() != ')') continue;
                rest = inside.substr(1);
            } else {
                const std::size_t close = inside.find(')');
                if (close == std::string_view::npos) continue;
                import.url = std::string(styleTrimmed(inside.substr(0, close)));
                rest = inside.substr(close + 1);
            }
        } else if (auto quoted = styleQuoted(prelude)) {
            import.url = quoted->first;
            rest = quoted->second;
        } else {
            continue;  // no address: not an import
        }
        import.media = std::string(styleTrimmed(rest));
        if (!import.url.empty()) imports.push_back(std::move(import));
    }
    return imports;
}

std::vector<PlatformHTMLStyleSheet> PlatformHTMLStyleSheets::linked(const std::string& href, const std::string& media) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<PlatformHTMLStyleSheet> out;
    const auto url = resolve_(href, "");
    if (!url) return out;
    const auto text = resources_.styleSheetAt(*url);
    if (!text) return out;
    std::string address = url->absoluteString();
    std::vector<std::string> chain{address.substr(0, address.find('#'))};
    add(*text, address, media, 0, chain, out);
    return out;
}

std::vector<PlatformHTMLStyleSheet> PlatformHTMLStyleSheets::inlined(const std::string& text,
                                                                     const std::string& media) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<PlatformHTMLStyleSheet> out;
    std::vector<std::string> chain;
    add(text, "", media, 0, chain, out);
    return out;
}

void PlatformHTMLStyleSheets::add(const std::string& text, const std::string& sheetURL, const std::string& media,
                                  int level, std::vector<std::string>& chain,
                                  std::vector<PlatformHTMLStyleSheet>& out) {
    std::string safe = guarded(text);
    if (level < kMaximumImportDepth) {
        for (const Import& import : leadingImports(safe)) {
            if (imports_ >= kMaximumImports) break;
            const auto url = resolve_(import.url, sheetURL);
            if (!url) continue;
            const std::string address = url->absoluteString();
            std::string key = address.substr(0, address.find('#'));
            // A sheet that is being imported already would import itself again.
            if (std::find(chain.begin(), chain.end(), key) != chain.end()) continue;
            ++imports_;
            const auto imported = resources_.styleSheetAt(*url);
            if (!imported) continue;
            chain.push_back(std::move(key));
            add(*imported, address, import.media.empty() ? media : import.media, level + 1, chain, out);
            chain.pop_back();
        }
    }
    out.push_back({std::move(safe), sheetURL, media});
}

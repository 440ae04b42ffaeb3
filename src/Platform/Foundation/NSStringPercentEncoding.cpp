#include "Platform/Foundation/NSStringPercentEncoding.h"

#include <cstring>

#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/PlatformUTF8.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void percentAppendEscaped(std::string& out, unsigned char byte) {
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLegacyLegalURLCharacter(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return c != 0 && std::strchr("!#$&'()*+,-./:;=?@_~", c) != nullptr;
}

}  // namespace

std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = PlatformUTF8::decodeNext(text, i);
        const bool wellFormed =
            cp != PlatformUTF8::kReplacementCharacter || text.substr(start, i - start) == "\xEF\xBF\xBD";
        if (wellFormed && allowed.characterIsMember(cp)) {
            out.append(text.substr(start, i - start));
        } else {
            for (std::size_t k = start; k < i; ++k) percentAppendEscaped(out, static_cast<unsigned char>(text[k]));
        }
    }
    return out;
}

std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (text.size() - i < 3) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (!PlatformUTF8::isValid(out)) return std::nullopt;
    return out;
}

std::string stringByAddingPercentEscapes(std::string_view text) {
    return CFURLCreateStringByAddingPercentEscapes(text, {}, {});
}

std::string CFURLCreateStringByAddingPercentEscapes(std::string_view bytes, std::string_view charactersToLeaveUnescaped,
                                                    std::string_view legalURLCharactersToBeEscaped) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        bool escape;
        if (c >= 0x80) {
            escape = true;
        } else if (isLegacyLegalURLCharacter(c)) {
            escape = legalURLCharactersToBeEscaped.find(ch) != std::string_view::npos;
        } else {
            escape = charactersToLeaveUnescaped.find(ch) == std::string_view::npos;
        }
        if (escape) {
            percentAppendEscaped(out, c);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

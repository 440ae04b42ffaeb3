#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"

#include <algorithm>
#include <cctype>

namespace {

bool urlMaskFieldIsSecret(std::string_view name, std::initializer_list<std::string_view> alsoMasked) {
    for (const auto masked : alsoMasked)
        if (name == masked) return true;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"token", "ticket", "pass", "secret", "session", "key"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Masks the secret values of one "name=value&…" run.
std::string urlMaskFields(std::string_view fields, std::initializer_list<std::string_view> alsoMasked) {
    std::string out;
    size_t start = 0;
    while (start <= fields.size()) {
        const size_t end = std::min(fields.find('&', start), fields.size());
        const std::string_view pair = fields.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && urlMaskFieldIsSecret(pair.substr(0, equals), alsoMasked)) {
            out.append(pair.substr(0, equals + 1));
            out.append("***");
        } else {
            out.append(pair);
        }
        if (end >= fields.size()) break;
        out.push_back('&');
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string CorvaneCoinrailMaskedURLForLog(std::string_view url) {
    return CorvaneCoinrailMaskedURLForLog(url, {});
}

std::string CorvaneCoinrailMaskedURLForLog(std::string_view url, std::initializer_list<std::string_view> alsoMasked) {
    const size_t hash = url.find('#');
    const std::string_view beforeFragment = url.substr(0, hash);
    const size_t question = beforeFragment.find('?');
    std::string out;
    if (question == std::string_view::npos) {
        out.append(beforeFragment);
    } else {
        out.append(beforeFragment.substr(0, question + 1));
        out.append(urlMaskFields(beforeFragment.substr(question + 1), alsoMasked));
    }
    if (hash != std::string_view::npos) {
        out.push_back('#');
        out.append(urlMaskFields(url.substr(hash + 1), alsoMasked));
    }
    return out;
}

// Percent decoding and encoding. Properties: a decoded text is UTF-8 and
// encodes and decodes back to itself with every allowed-character set; the
// legacy escaping is ASCII and, where it decodes, decodes back to the input.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = stringByRemovingPercentEncoding(input)) {
        static const NSCharacterSet sets[] = {
            NSCharacterSet::URLUserAllowedCharacterSet(),     NSCharacterSet::URLHostAllowedCharacterSet(),
            NSCharacterSet::URLPathAllowedCharacterSet(),     NSCharacterSet::URLQueryAllowedCharacterSet(),
            NSCharacterSet::URLFragmentAllowedCharacterSet(), NSCharacterSet::URLPathSegmentAllowedCharacterSet()};
        for (const auto& set : sets) {
            const std::string encoded = stringByAddingPercentEncodingWithAllowedCharacters(*decoded, set);
            const auto again = stringByRemovingPercentEncoding(encoded);
            ZUN_FUZZ_CHECK(again && *again == *decoded);
        }
    }
    const std::string escaped = stringByAddingPercentEscapes(input);
    for (const char c : escaped) ZUN_FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80 && c > 0x20);
    const auto unescaped = stringByRemovingPercentEncoding(escaped);
    if (unescaped) ZUN_FUZZ_CHECK(*unescaped == input);
    const auto split = input.find('\n');
    if (split != std::string_view::npos) {
        const std::string cf = CFURLCreateStringByAddingPercentEscapes(
            input.substr(split + 1), input.substr(0, split / 2), input.substr(split / 2, split - split / 2));
        for (const char c : cf) ZUN_FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    }
    return 0;
}

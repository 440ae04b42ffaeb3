#include "General/Base/Login/NSString+PassmereMask.h"

namespace {

constexpr std::size_t kPassmereMaskedCharacters = 3;

bool passmereMaskIsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string passmereMask(std::string_view accountName) {
    const auto at = accountName.find('@');
    if (at == std::string_view::npos) return std::string(accountName);
    // Walk back three code points from "@"; stop at the start of the text.
    std::size_t keep = at;
    for (std::size_t masked = 0; masked < kPassmereMaskedCharacters && keep > 0; ++masked) {
        --keep;
        while (keep > 0 && passmereMaskIsContinuationByte(accountName[keep])) --keep;
    }
    std::string result(accountName.substr(0, keep));
    result += "***";
    result += accountName.substr(at);
    return result;
}

/*
 * Turns the push SDK's values into text; a token byte gives its high half first, so 0x0a becomes
 * "0a", zero kept.
 */
#include "SDKs/Belfry/BelfryUtils.h"

std::string BelfryUtils::serializeDeviceToken(const NSData& token) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    for (const std::uint8_t byte : token) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string BelfryUtils::getProductionType(bool production) {
    return production ? "prod" : "dev";
}

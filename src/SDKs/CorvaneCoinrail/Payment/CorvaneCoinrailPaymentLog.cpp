/*
 * Masks an address or bare query text with the UI masking helper and passes it to the debug log,
 * doing no masking work while debug mode is off.
 */
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentLog.h"

#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"

void CorvaneCoinrailPaymentDebug(const std::string& prefix, std::string_view addressOrQuery) {
    if (!CorvaneCoinrailLog::debugMode()) return;
    // A query text without "?" is masked as the query of an empty address.
    const bool bare =
        addressOrQuery.find('?') == std::string_view::npos && addressOrQuery.find("://") == std::string_view::npos;
    std::string masked = CorvaneCoinrailMaskedURLForLog(
        bare ? "?" + std::string(addressOrQuery) : std::string(addressOrQuery), {"id", "alipay_params", "sign"});
    // Takes off the "?" lent above, so "id=5" goes in as "?id=5" and is logged without it.
    if (bare) masked.erase(0, 1);
    CorvaneCoinrailLog::debug(prefix + masked);
}

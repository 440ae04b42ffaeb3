#pragma once
#include <string>
#include <string_view>

// Debug lines of the payment screens (written only while the SDK's debug
// flag is on): the text after the prefix is an address or a query text
// whose secrets are masked, the device id ("id") and the Alipay parameters
// included.
void CorvaneCoinrailPaymentDebug(const std::string& prefix, std::string_view addressOrQuery);

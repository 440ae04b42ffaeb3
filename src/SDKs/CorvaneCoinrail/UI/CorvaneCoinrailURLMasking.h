#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// The callback URL of a web page as debug lines may show it: the values of
// query and fragment fields that carry secrets (names containing "token",
// "ticket", "pass", "secret", "session" or "key", any case) become "***".
std::string CorvaneCoinrailMaskedURLForLog(std::string_view url);
// The same, and also the values of the fields named exactly as one of
// alsoMasked (the payment pages carry the device id under "id").
std::string CorvaneCoinrailMaskedURLForLog(std::string_view url, std::initializer_list<std::string_view> alsoMasked);

#pragma once
#include <string>
#include <string_view>

// The callback URL of a web page as debug lines may show it: the values of
// query and fragment fields that carry secrets (names containing "token",
// "ticket", "pass", "secret", "session" or "key", any case) become "***".
std::string CorvaneCoinrailMaskedURLForLog(std::string_view url);

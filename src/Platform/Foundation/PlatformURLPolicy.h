#pragma once

#include <string>

// The one rule for where the app and its SDKs may send data: an https URL with
// a host, or plain http to the loopback host (127.0.0.1, localhost, ::1) that
// tests and the demo server listen on. Anything else (other schemes, http to a
// real host, a URL without a host, text that is not a URL) is refused.
bool PlatformIsHTTPSOrLoopbackURL(const std::string& url);

// Whether a host name is the loopback host in one of the spellings above
// ("[::1]" as it appears in a URL included).
bool PlatformIsLoopbackHost(const std::string& host);

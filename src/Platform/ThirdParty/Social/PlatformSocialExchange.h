#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURL.h"

// How the stand-ins of the outside platforms' share SDKs (WXApi, WeiboSDK,
// QQApiInterface) reach their apps and hear back, as the real ones do: the
// app opens the platform app's URL and the platform app later opens the app's
// own URL. Both directions carry one JSON object in the query parameter
// "payload" (percent-encoded JSON text; bytes inside it as Base64 text):
//
//   to the platform app:  <platform scheme>://<path>?payload=…
//   back to the app:      <the app's scheme for that platform>://<any host>?payload=…
//
// Nothing is granted here: whether the platform app is installed, whether the
// open succeeds and what it answers are up to whatever the system has
// installed for the scheme (UIApplication's URL handlers, or an outside-app
// stand-in in tests and the app host). Main thread only.
namespace PlatformSocialExchange {

// Asks the system whether an app takes the scheme ("scheme://").
bool canOpenScheme(const std::string& scheme);
// Opens "<scheme>://<path>?payload=…"; answers the system's answer.
bool openApp(const std::string& scheme, const std::string& path, const Json& payload);
// The URL text "<scheme>://<path>?payload=…".
std::string urlText(const std::string& scheme, const std::string& path, const Json& payload);

// The payload of an answer: only for a URL on the scheme (compared without
// regard to case) whose query holds one "payload" that decodes to a JSON
// object. Anything else (another scheme, no or several payloads, bad escapes,
// text that is no JSON object) gives none.
std::optional<Json> payloadOfURL(const NSURL& url, const std::string& scheme);

// Bytes in a payload.
Json bytesValue(const std::optional<NSData>& bytes);
std::optional<NSData> bytesOf(const Json& payload, const char* key);
std::optional<std::string> textOf(const Json& payload, const char* key);
std::optional<long long> integerOf(const Json& payload, const char* key);

}  // namespace PlatformSocialExchange

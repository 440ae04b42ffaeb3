#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSRange.h"

// Small helpers shared by the endpoint families of ZUNHTTPInterfaceManager.

// The text a value stands for in a path or query: a text unchanged, a number
// or boolean as JsonNumber::decimalText writes it ("12" for 12 and 12.0, "1"
// for true, "0.5"); none for anything else (null, arrays, objects).
std::optional<std::string> ZUNEndpointObjectText(const Json& value);

// JsonNumber::integerValue: a number with its fraction dropped (saturating),
// booleans 0 or 1, a text's leading decimal digits after blanks and an
// optional sign (0 when there are none); 0 for anything else.
NSInteger ZUNEndpointIntegerValue(const Json& value);

// ZUNEndpointObjectText of parameters[key] when it is a non-empty text.
std::optional<std::string> ZUNEndpointRequiredText(const Json& parameters, const char* key);

inline bool ZUNEndpointIsNotFound(NSUInteger value) {
    return value == NSNotFound;
}
inline bool ZUNEndpointIsNotFound(NSInteger value) {
    return value == static_cast<NSInteger>(NSNotFound);
}

// A text with at least one character.
inline bool ZUNEndpointHasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Errors of requests refused before anything was sent.
inline constexpr const char* ZUNHTTPInterfaceErrorDomain = "ZUNHTTPInterfaceErrorDomain";
inline constexpr long ZUNHTTPInterfaceErrorInvalidArgument = 1;

// A request that cannot be made from the caller's arguments: nothing is
// sent, the success is dropped (on purpose: the request is decided) and the
// failure (when set) receives a failure object (status "__server_error", an
// error of ZUNHTTPInterfaceErrorDomain whose description and message name
// the problem) on the completion queue, or the main queue when it is unset.
// Both blocks are empty afterwards.
void ZUNEndpointReportInvalidArgument(const dispatch_queue_t& completionQueue, ZUNHTTPInterfaceManager::Failure failure,
                                      const std::string& problem);
template <class Success>
void ZUNEndpointReportInvalidArgument(const dispatch_queue_t& completionQueue, Success& success,
                                      ZUNHTTPInterfaceManager::Failure& failure, const std::string& problem) {
    if constexpr (requires { success.cancel(); }) success.cancel();
    ZUNEndpointReportInvalidArgument(completionQueue, std::move(failure), problem);
}

// True, with the request refused as above, when a value that goes into the
// request path is empty.
template <class Success>
bool ZUNEndpointRefuseEmpty(const std::string& value, const char* what, const dispatch_queue_t& completionQueue,
                            Success& success, ZUNHTTPInterfaceManager::Failure& failure) {
    if (!value.empty()) return false;
    ZUNEndpointReportInvalidArgument(completionQueue, success, failure, std::string(what) + " is empty");
    return true;
}

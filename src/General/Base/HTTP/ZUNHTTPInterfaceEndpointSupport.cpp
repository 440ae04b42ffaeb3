#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSError.h"

std::optional<std::string> ZUNEndpointObjectText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return JsonNumber::decimalText(value);
}

NSInteger ZUNEndpointIntegerValue(const Json& value) {
    static_assert(sizeof(NSInteger) == sizeof(std::int64_t));
    return static_cast<NSInteger>(JsonNumber::integerValue(value));
}

std::optional<std::string> ZUNEndpointRequiredText(const Json& parameters, const char* key) {
    if (!parameters.is_object()) return std::nullopt;
    auto it = parameters.find(key);
    if (it == parameters.end()) return std::nullopt;
    auto text = ZUNEndpointObjectText(*it);
    if (!ZUNEndpointHasText(text)) return std::nullopt;
    return text;
}

void ZUNEndpointReportInvalidArgument(const dispatch_queue_t& completionQueue, ZUNHTTPInterfaceManager::Failure failure,
                                      const std::string& problem) {
    if (!failure) return;
    auto error = NSError::errorWithDomain(ZUNHTTPInterfaceErrorDomain, ZUNHTTPInterfaceErrorInvalidArgument,
                                          Json{{NSLocalizedDescriptionKey, problem}});
    auto object = ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(nullptr, error);
    dispatch_async(completionQueue ? completionQueue : dispatch_get_main_queue(),
                   [failure = shareOnce(std::move(failure)), object] { failure(object); });
}

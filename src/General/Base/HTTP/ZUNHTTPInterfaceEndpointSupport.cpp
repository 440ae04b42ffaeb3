#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/PlatformNumberText.h"

std::optional<std::string> ZUNEndpointObjectText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return std::to_string(static_cast<std::int64_t>(number));
        }
        return Json(number).dump();
    }
    return std::nullopt;
}

NSInteger ZUNEndpointIntegerValue(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(std::numeric_limits<NSInteger>::max())
                   ? std::numeric_limits<NSInteger>::max()
                   : static_cast<NSInteger>(number);
    }
    if (value.is_number_integer()) return static_cast<NSInteger>(value.get<std::int64_t>());
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number)) return 0;
        if (number >= 9.2e18) return std::numeric_limits<NSInteger>::max();
        if (number <= -9.2e18) return std::numeric_limits<NSInteger>::min();
        return static_cast<NSInteger>(number);
    }
    if (!value.is_string()) return 0;
    return static_cast<NSInteger>(PlatformNumberText::integerValue(value.get_ref<const std::string&>()));
}

std::optional<std::string> ZUNEndpointRequiredText(const Json& parameters, const char* key) {
    if (!parameters.is_object()) return std::nullopt;
    auto it = parameters.find(key);
    if (it == parameters.end()) return std::nullopt;
    auto text = ZUNEndpointObjectText(*it);
    if (!ZUNEndpointHasText(text)) return std::nullopt;
    return text;
}

void ZUNEndpointReportInvalidArgument(const dispatch_queue_t& completionQueue,
                                      const ZUNHTTPInterfaceManager::Failure& failure, const std::string& problem) {
    if (!failure) return;
    auto error = NSError::errorWithDomain(ZUNHTTPInterfaceErrorDomain, ZUNHTTPInterfaceErrorInvalidArgument,
                                          Json{{NSLocalizedDescriptionKey, problem}});
    auto object = ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(nullptr, error);
    dispatch_async(completionQueue ? completionQueue : dispatch_get_main_queue(),
                   [failure, object] { failure(object); });
}

bool ZUNEndpointRefuseEmpty(const std::string& value, const char* what, const dispatch_queue_t& completionQueue,
                            const ZUNHTTPInterfaceManager::Failure& failure) {
    if (!value.empty()) return false;
    ZUNEndpointReportInvalidArgument(completionQueue, failure, std::string(what) + " is empty");
    return true;
}

#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

// The description of the device sent with "/init".
class CorvaneTallylineDeviceInfo {
public:
    static std::optional<std::string> device();      // hardware machine name ("iPhone7,2")
    static std::optional<std::string> osName();      // "iOS"
    static std::optional<std::string> osVersion();   // system version
    static std::optional<std::string> carrier();     // none without a cellular provider
    static std::optional<std::string> resolution();  // pixels, "%gx%g"
    static std::optional<std::string> locale();      // current locale identifier
    static std::optional<std::string> appVersion();  // short version, else build version
    // {"device", "os", "os_version", "carrier" (only with a carrier),
    // "resolution", "locale", "app_version"}; a missing value is "".
    static Json metrics();
};

#include "General/Web/Share/ZUNShareServices.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNShareServices& ZUNShareServices::shared() {
    ZUN_ASSERT_MAIN_THREAD();
    static ZUNShareServices services = [] {
        ZUNShareServices defaults;
        defaults.chatDomainName = [] {
            const Json value = PlatformBundleConfigurationValue("WrenletDomainName");
            return value.is_string() ? value.get<std::string>() : std::string();
        };
        return defaults;
    }();
    return services;
}

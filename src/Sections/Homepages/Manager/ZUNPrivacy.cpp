#include "Sections/Homepages/Manager/ZUNPrivacy.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

bool ZUNPrivacy::isAllowToSeeGameRole() {
    ZUN_ASSERT_MAIN_THREAD();
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->privacy.is_object()) return false;
    auto found = info->privacy.find("allow_access_roles");
    if (found == info->privacy.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    if (found->is_string()) return found->get_ref<const std::string&>() == "true";
    return false;
}

void ZUNPrivacy::setAllowToSeeGameRole(bool allow, std::function<void(bool saved)> done) {
    ZUN_ASSERT_MAIN_THREAD();
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    ZUNHTTPInterfaceManager::manager()->privacyOptionForAccessRole(
        allow,
        [shared](const auto&) {
            ZUNUserInfoManager::manager()->refresh();
            if (*shared) (*shared)(true);
        },
        [shared](const auto&) {
            if (*shared) (*shared)(false);
        });
}

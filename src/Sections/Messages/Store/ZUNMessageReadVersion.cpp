#include "Sections/Messages/Store/ZUNMessageReadVersion.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSUserDefaults.h"

namespace {

bool readVersionIsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Leading zeros do not make a number larger.
std::string readVersionWithoutLeadingZeros(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

}  // namespace

std::string ZUNMessageReadVersion::localVersionKey() const {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    const std::string userId = info && info->userId ? *info->userId : std::string("(null)");
    return prefix_ + userId;
}

std::optional<std::string> ZUNMessageReadVersion::getLocalVersion() const {
    return NSUserDefaults::standardUserDefaults()->stringForKey(localVersionKey());
}

void ZUNMessageReadVersion::setLocalVersion(const std::optional<std::string>& version) const {
    if (!version) {
        if (getLocalVersion()) removeLocalVersion();
        return;
    }
    if (getLocalVersion() == version) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setObject(*version, localVersionKey());
    (void)defaults->synchronize();
}

void ZUNMessageReadVersion::removeLocalVersion() const {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(localVersionKey());
    (void)defaults->synchronize();
}

bool ZUNMessageReadVersion::isSameVersion(const std::string& version) const {
    if (version.empty()) return false;
    return getLocalVersion() == version;
}

bool ZUNMessageReadVersion::isNewerVersion(const std::string& candidate, const std::string& current) {
    if (readVersionIsDigits(candidate) && readVersionIsDigits(current)) {
        const std::string a = readVersionWithoutLeadingZeros(candidate);
        const std::string b = readVersionWithoutLeadingZeros(current);
        if (a.size() != b.size()) return a.size() > b.size();
        return a > b;
    }
    return candidate > current;
}

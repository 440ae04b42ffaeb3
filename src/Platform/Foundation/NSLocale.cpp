#include "Platform/Foundation/NSLocale.h"

#include <mutex>

namespace {
std::mutex gLocaleMutex;
std::string gCurrentIdentifier = "zh_CN";
}  // namespace

NSLocale NSLocale::localeWithLocaleIdentifier(std::string_view identifier) {
    return NSLocale(std::string(identifier));
}

NSLocale NSLocale::currentLocale() {
    std::lock_guard<std::mutex> lock(gLocaleMutex);
    return NSLocale(gCurrentIdentifier);
}

void NSLocale::setCurrentLocale(const NSLocale& locale) {
    std::lock_guard<std::mutex> lock(gLocaleMutex);
    gCurrentIdentifier = locale.identifier_;
}

#include "Platform/Foundation/NSLocale.h"

#include <mutex>

namespace {
std::mutex gMutex;
std::string gCurrentIdentifier = "zh_CN";
}  // namespace

NSLocale NSLocale::localeWithLocaleIdentifier(std::string_view identifier) {
    return NSLocale(std::string(identifier));
}

NSLocale NSLocale::currentLocale() {
    std::lock_guard<std::mutex> lock(gMutex);
    return NSLocale(gCurrentIdentifier);
}

void NSLocale::setCurrentLocale(const NSLocale& locale) {
    std::lock_guard<std::mutex> lock(gMutex);
    gCurrentIdentifier = locale.identifier_;
}

#include "Platform/Foundation/NSTimeZone.h"

#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "Platform/Foundation/NSTimeZoneImpl.h"

namespace {

std::mutex gTimeZoneMutex;
std::optional<NSTimeZone> gSystemZone;
std::optional<NSTimeZone> gDefaultZone;

}  // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const icu::UnicodeString id =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (!zone) return std::nullopt;
    icu::UnicodeString resolved;
    zone->getID(resolved);
    if (resolved == UNICODE_STRING_SIMPLE("Etc/Unknown")) return std::nullopt;
    return NSTimeZone(std::make_shared<const Impl>(std::string(name), std::move(zone)));
}

std::optional<NSTimeZone> NSTimeZone::timeZoneForSecondsFromGMT(NSInteger seconds) {
    if (seconds > 18 * 3600 || seconds < -18 * 3600) return std::nullopt;
    std::string name = "GMT";
    if (seconds != 0) {
        const NSInteger magnitude = seconds < 0 ? -seconds : seconds;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%c%02d%02d", seconds < 0 ? '-' : '+', static_cast<int>(magnitude / 3600),
                      static_cast<int>(magnitude % 3600 / 60));
        name += buffer;
    }
    auto zone =
        std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(seconds * 1000), icu::UnicodeString::fromUTF8(name));
    return NSTimeZone(std::make_shared<const Impl>(name, std::move(zone)));
}

NSTimeZone NSTimeZone::GMT() {
    static const NSTimeZone gmt = *timeZoneForSecondsFromGMT(0);
    return gmt;
}

NSTimeZone NSTimeZone::systemTimeZone() {
    std::lock_guard<std::mutex> lock(gTimeZoneMutex);
    if (!gSystemZone) {
        gSystemZone = timeZoneWithName("Asia/Shanghai");
        if (!gSystemZone) throw std::runtime_error("ICU time-zone data lacks Asia/Shanghai");
    }
    return *gSystemZone;
}

NSTimeZone NSTimeZone::defaultTimeZone() {
    {
        std::lock_guard<std::mutex> lock(gTimeZoneMutex);
        if (gDefaultZone) return *gDefaultZone;
    }
    return systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& zone) {
    std::lock_guard<std::mutex> lock(gTimeZoneMutex);
    gDefaultZone = zone;
}

void NSTimeZone::setSystemTimeZone(const NSTimeZone& zone) {
    std::lock_guard<std::mutex> lock(gTimeZoneMutex);
    gSystemZone = zone;
}

const std::string& NSTimeZone::name() const {
    return impl_->name;
}

NSInteger NSTimeZone::secondsFromGMT() const {
    return secondsFromGMTForDate(NSDate::date());
}

NSInteger NSTimeZone::secondsFromGMTForDate(const NSDate& date) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    impl_->zone->getOffset(date.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

bool operator==(const NSTimeZone& a, const NSTimeZone& b) {
    return a.impl_ == b.impl_ || (a.impl_->name == b.impl_->name && *a.impl_->zone == *b.impl_->zone);
}

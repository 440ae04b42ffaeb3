#include "Sections/Recruitment/Network/HRRequestManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+MD5.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/NSURL.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRDes.h"
#include "Sections/Recruitment/Network/HRJSONResponseSerializer.h"

namespace {

// "yyyy-MM-dd" in the device's time zone. Each thread keeps its formatter
// and the last day's text, formatted again only when the local day (the
// moment shifted by the zone's offset then) or the zone changes.
std::string hrDateText(const NSDate& now) {
    struct DateCache {
        std::unique_ptr<NSDateFormatter> formatter;
        std::optional<NSTimeZone> zone;
        long long day = 0;
        std::string text;
    };
    thread_local DateCache cache;
    const NSTimeZone zone = NSTimeZone::defaultTimeZone();
    if (!cache.zone || !(*cache.zone == zone)) {
        cache.formatter = std::make_unique<NSDateFormatter>();
        cache.formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
        cache.formatter->setTimeZone(zone);
        cache.formatter->setDateFormat("yyyy-MM-dd");
        cache.zone = zone;
        cache.text.clear();
    }
    const double local = now.timeIntervalSince1970() + static_cast<double>(zone.secondsFromGMTForDate(now));
    const auto day = static_cast<long long>(std::floor(local / 86400.0));
    if (cache.text.empty() || day != cache.day) {
        cache.text = cache.formatter->stringFromDate(now);
        cache.day = day;
    }
    return cache.text;
}

bool isLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

}  // namespace

std::optional<std::string> HRDayKey(const AppInfo& info, const std::string& account, const std::string& date) {
    if (date.size() < 2) return std::nullopt;
    std::string key = date.substr(2);
    const std::string digit = info.dateDigit();
    for (std::size_t at = key.find('-'); at != std::string::npos; at = key.find('-', at + digit.size())) {
        key.replace(at, 1, digit);
    }
    const auto cipher = HRDes::encryptUseDES(MD5Digest(account + date), key, info.desVector());
    if (!cipher || cipher->size() < 8) return std::nullopt;
    return cipher->substr(0, 8);
}

HRHeaderFields HRIdentityHeaders(const AppInfo& info, const NSDate& now, bool withRecruitHeaders) {
    HRHeaderFields fields;
    fields.reserve(6);
    const std::string appName = info.appName();
    fields.emplace_back("appName", appName);
    if (withRecruitHeaders) fields.emplace_back("recruitVersion", HRRequestManager::kRecruitVersion);
    const std::string date = hrDateText(now);
    const std::string account = info.requestAccount();
    const std::string vector = info.desVector();
    if (auto time = HRDes::encryptUseDES(date, info.timeKey(), vector)) fields.emplace_back("passportTime", *time);
    const auto dayKey = HRDayKey(info, account, date);
    if (!dayKey) return fields;
    fields.emplace_back("passportKey", *dayKey);
    if (auto name = HRDes::encryptUseDES(account, *dayKey, vector)) fields.emplace_back("passportName", *name);
    if (withRecruitHeaders && appName == AppInfo::kAppNameLockpip) {
        const std::string bound = info.bindedPassport();
        if (!bound.empty()) {
            if (auto cipher = HRDes::encryptUseDES(bound, *dayKey, vector)) fields.emplace_back("nowPassport", *cipher);
        }
    }
    return fields;
}

HRRequestManager::HRRequestManager() : HTTPRequestOperationManager(std::nullopt) {
    setResponseSerializer(HRJSONResponseSerializer::serializer());
}

std::shared_ptr<HRRequestManager> HRRequestManager::manager() {
    return std::make_shared<HRRequestManager>();
}

NSErrorPtr HRRequestManager::transportFailure() {
    return NSError::errorWithDomain(kFailureDomain, kFailureCode, Json{{NSLocalizedDescriptionKey, kFailureText}});
}

bool HRRequestManager::isPermittedURL(const std::string& url) {
    const auto parsed = NSURL::URLWithString(url);
    if (!parsed || !parsed->scheme()) return false;
    const std::string scheme = *parsed->scheme();
    if (scheme == "https") return parsed->host().has_value();
    return scheme == "http" && isLoopbackHost(parsed->host().value_or(""));
}

std::optional<NSURLRequest> HRRequestManager::requestWithMethod(const std::string& method, const std::string& path,
                                                                const Json& parameters, NSErrorPtr* error) {
    if (!isPermittedURL(path)) {
        NSErrorAssign(error, PlatformURLErrors::error(NSURLErrorSecureConnectionFailed, NSURL::URLWithString(path),
                                                      "recruitment requests go over https only"));
        return std::nullopt;
    }
    auto request = HTTPRequestOperationManager::requestWithMethod(method, path, parameters, error);
    if (!request) return request;
    for (const auto& [name, value] : HRIdentityHeaders(*AppInfo::share(), NSDate::date())) {
        request->setValue(value, name);
    }
    return request;
}

std::shared_ptr<HTTPRequestOperation> HRRequestManager::HTTPRequestOperationWithRequest(const NSURLRequest& request,
                                                                                        Success success,
                                                                                        Failure failure) {
    Failure mapped;
    if (failure) {
        mapped = [failure = std::move(failure)](const std::shared_ptr<HTTPRequestOperation>& operation,
                                                const NSErrorPtr&) { failure(operation, transportFailure()); };
    }
    return HTTPRequestOperationManager::HTTPRequestOperationWithRequest(request, std::move(success), std::move(mapped));
}

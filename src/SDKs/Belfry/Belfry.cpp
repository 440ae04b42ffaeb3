#include "SDKs/Belfry/Belfry.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/Belfry/BelfryApi.h"
#include "SDKs/Belfry/BelfryConfig.h"
#include "SDKs/Belfry/BelfryUtils.h"

namespace {

void belfryFail(const Belfry::Failure& failure, long code) {
    if (failure) failure(code);
}

}  // namespace

std::shared_ptr<Belfry> Belfry::sharedInstance() {
    static const std::shared_ptr<Belfry> instance = std::make_shared<Belfry>();
    return instance;
}

void Belfry::initWithAppId(const std::string& appId, const std::string& ticket) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = BelfryConfig::sharedInstance();
    config->appId = appId;
    config->ticket = ticket;
    const Json provision = sharedInstance()->getMobileProvision();
    std::string environment;
    if (provision.is_object()) {
        const auto entitlements = provision.find("Entitlements");
        if (entitlements != provision.end() && entitlements->is_object()) {
            const auto aps = entitlements->find("aps-environment");
            if (aps != entitlements->end() && aps->is_string()) environment = aps->get<std::string>();
        }
    }
    config->apsForProduction = environment != "development";
}

Json Belfry::getMobileProvision() {
    if (!provision_.is_null()) return provision_;
    const auto path = NSBundle::mainBundle()->pathForResource("embedded", "mobileprovision");
    if (!path) return nullptr;
    // The profile is a signed envelope around an XML property list; each byte
    // stands for one character (ISO Latin-1), so the list is cut out byte for byte.
    const auto text = PlatformFileIO::read(*path);
    if (!text) return nullptr;
    const auto start = text->find("<plist");
    if (start == std::string::npos) return nullptr;
    const auto end = text->find("</plist>", start);
    if (end == std::string::npos) return nullptr;
    const auto list = PropertyList::read(text->substr(start, end - start) + "</plist>");
    if (!list || !list->asDictionary()) return nullptr;
    provision_ = list->toJson();
    return provision_;
}

bool Belfry::hasInit() const {
    const auto config = BelfryConfig::sharedInstance();
    return config->appId.has_value() && config->ticket.has_value();
}

std::optional<NSData> Belfry::getDeviceToken() const {
    const auto value = NSUserDefaults::standardUserDefaults()->propertyListForKey(storedTokenKey);
    if (!value || !value->asData()) return std::nullopt;
    return *value->asData();
}

void Belfry::registerForRemoteNotificationTypes(unsigned long types) {
    ZUN_ASSERT_MAIN_THREAD();
    // The platform offers user-notification settings (the system's way from iOS 8).
    const auto application = UIApplication::sharedApplication();
    application->registerUserNotificationSettings(std::make_shared<UIUserNotificationSettings>(types));
    application->registerForRemoteNotifications();
}

void Belfry::registerDeviceToken(const std::optional<NSData>& token, Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sharedInstance()->hasInit()) return belfryFail(failure, BelfryErrorNotInitialised);
    if (!token) return belfryFail(failure, BelfryErrorNoDeviceToken);
    const auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setPropertyList(PlistValue(*token), storedTokenKey);
    defaults->synchronize();
    BelfryApi::registerWithDeviceToken(token, std::move(success), std::move(failure));
}

void Belfry::deleteDeviceToken(const std::optional<NSData>& token, Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sharedInstance()->hasInit()) return belfryFail(failure, BelfryErrorNotInitialised);
    BelfryApi::deleteWithDeviceToken(token, std::move(success), std::move(failure));
}

void Belfry::setAlias(const std::optional<std::string>& alias, Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sharedInstance()->hasInit()) return belfryFail(failure, BelfryErrorNotInitialised);
    const auto token = sharedInstance()->getDeviceToken();
    if (!token) return belfryFail(failure, BelfryErrorNoStoredToken);
    BelfryApi::setAlias(alias, token, std::move(success), std::move(failure));
}

void Belfry::deleteAliasWithSuccess(Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sharedInstance()->hasInit()) return belfryFail(failure, BelfryErrorNotInitialised);
    const auto token = sharedInstance()->getDeviceToken();
    if (!token) return belfryFail(failure, BelfryErrorNoStoredToken);
    BelfryApi::deleteAliasWithDeviceToken(token, std::move(success), std::move(failure));
}

std::string Belfry::serializeDeviceToken(const NSData& token) {
    return BelfryUtils::serializeDeviceToken(token);
}

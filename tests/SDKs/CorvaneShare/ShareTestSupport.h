#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneShare.h"

// The share SDK's settings in the bundle configuration ("CorvaneShare").
inline std::string shareTestConfiguredKey(const char* key) {
    const auto path = NSBundle::mainBundle()->pathForResource("configuration", "plist");
    if (!path) return {};
    const auto list = PropertyList::readFile(*path);
    if (!list) return {};
    const Json json = list->toJson();
    return json.value("CorvaneShare", Json::object()).value(key, std::string());
}

// The app's side of opened URLs: every URL goes to the share SDK, as the
// app's delegate does for schemes other than its own.
class ShareTestAppDelegate : public UIApplicationDelegate {
public:
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                       const std::optional<std::string>&, const Json&) override {
        return CorvaneShare::handleOpenURL(url);
    }
};

// Other apps on the device, seen from outside: what the app opened on their
// schemes (and the payload it handed over), and their answers opened back on
// the app's schemes.
class ShareTestOutsideApps {
public:
    struct Opened {
        std::string scheme;
        std::string url;
        Json payload;
    };
    void install(const std::string& scheme) {
        UIApplication::sharedApplication()->registerURLHandler(scheme, [this, scheme](const NSURL& url) {
            Opened record{scheme, url.absoluteString(), nullptr};
            if (auto payload = PlatformSocialExchange::payloadOfURL(url, scheme)) record.payload = *payload;
            opened.push_back(std::move(record));
            return true;
        });
    }
    void remove(const std::string& scheme) { UIApplication::sharedApplication()->registerURLHandler(scheme, nullptr); }
    // Opens "<scheme>://answer?payload=…" on the app; answers what the app did.
    static bool answer(const std::string& appScheme, const Json& payload) {
        const auto url = NSURL::URLWithString(PlatformSocialExchange::urlText(appScheme, "answer", payload));
        return url && UIApplication::sharedApplication()->simulateOpenURL(*url, std::string("outside.app"));
    }
    std::vector<Opened> opened;
};

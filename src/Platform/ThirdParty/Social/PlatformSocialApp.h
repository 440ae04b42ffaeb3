#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

// Stand-in for one outside platform's app installed on the device (WeChat,
// the microblog, QQ), as its SDK stand-in reaches it (PlatformSocialExchange.h):
// installing it lets the shared application open its scheme; it records every
// URL it was opened with and the payload the app handed over, and it answers
// by opening the app's URL through the application's open-URL path, as the
// system does when another app opens this one. It answers only when told to.
//
// Main thread only.
class PlatformSocialApp {
public:
    static constexpr const char* weChatScheme = "weixin";
    static constexpr const char* weiboScheme = "sinaweibo";
    static constexpr const char* qqScheme = "mqqapi";

    struct Delivery {
        std::string url;  // as opened
        Json payload;     // the handed-over payload, or null when the URL carried none
    };

    // Installing a scheme again replaces the earlier stand-in.
    static std::shared_ptr<PlatformSocialApp> install(const std::string& scheme, const std::string& bundleIdentifier);
    // canOpenURL and openURL answer false for the scheme again.
    void uninstall();

    const std::string& scheme() const { return scheme_; }
    const std::vector<Delivery>& deliveries() const { return deliveries_; }
    // Opens "<appScheme>://answer?payload=…" on the app; answers what the
    // app's open-URL handling answered.
    bool answer(const std::string& appScheme, const Json& payload) const;

    PlatformSocialApp(std::string scheme, std::string bundleIdentifier);

private:
    std::string scheme_;
    std::string bundleIdentifier_;
    std::vector<Delivery> deliveries_;
};

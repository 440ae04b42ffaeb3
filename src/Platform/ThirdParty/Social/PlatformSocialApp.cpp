/*
 * Keeps a URL handler in the shared application for one scheme and logs what arrives through it;
 * answers travel the other way, through simulateOpenURL. The handler and the caller share one
 * object, so what the handler records shows up behind the pointer that install returned.
 */
#include "Platform/ThirdParty/Social/PlatformSocialApp.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"
#include "Platform/UIKit/UIApplication.h"

PlatformSocialApp::PlatformSocialApp(std::string scheme, std::string bundleIdentifier)
    : scheme_(std::move(scheme)), bundleIdentifier_(std::move(bundleIdentifier)) {}

std::shared_ptr<PlatformSocialApp> PlatformSocialApp::install(const std::string& scheme,
                                                              const std::string& bundleIdentifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto app = std::make_shared<PlatformSocialApp>(scheme, bundleIdentifier);
    // The system keeps an installed app until it is uninstalled.
    UIApplication::sharedApplication()->registerURLHandler(scheme, [app](const NSURL& url) {
        Delivery delivery{url.absoluteString(), nullptr};
        // A URL whose payload does not decode is still recorded, with the payload left null.
        if (auto payload = PlatformSocialExchange::payloadOfURL(url, app->scheme_)) delivery.payload = *payload;
        app->deliveries_.push_back(std::move(delivery));
        return true;
    });
    return app;
}

void PlatformSocialApp::uninstall() {
    ZUN_ASSERT_MAIN_THREAD();
    UIApplication::sharedApplication()->registerURLHandler(scheme_, nullptr);
}

bool PlatformSocialApp::answer(const std::string& appScheme, const Json& payload) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url = NSURL::URLWithString(PlatformSocialExchange::urlText(appScheme, "answer", payload));
    // A text that does not parse as a URL answers false before the application is asked.
    return url && UIApplication::sharedApplication()->simulateOpenURL(*url, bundleIdentifier_);
}

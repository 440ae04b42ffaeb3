#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ThirdParty/Social/PlatformSocialApp.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"
#include "SDKs/CorvaneShare/CorvaneShare.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"

// What the tests of sharing share: the share SDK's configured keys, the app's
// side of opened URLs, the outside platforms' apps and the share sheet driven
// as a player drives it. Header only: the tests that include it link the share
// SDK.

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

// The outside platforms' apps on the device (WeChat, the microblog, QQ):
// what the app opened on their schemes since the last clear, and their
// answers opened back on the app's schemes.
class ShareTestOutsideApps {
public:
    void install(const std::string& scheme) {
        apps_.push_back(PlatformSocialApp::install(scheme, "outside." + scheme));
    }
    void remove(const std::string& scheme) {
        for (const auto& app : apps_)
            if (app->scheme() == scheme) app->uninstall();
    }
    std::vector<PlatformSocialApp::Delivery> opened() const {
        std::vector<PlatformSocialApp::Delivery> all;
        for (size_t i = 0; i < apps_.size(); ++i) {
            const auto& deliveries = apps_[i]->deliveries();
            const size_t from = i < seen_.size() ? seen_[i] : 0;
            all.insert(all.end(), deliveries.begin() + static_cast<std::ptrdiff_t>(from), deliveries.end());
        }
        return all;
    }
    void clear() {
        seen_.clear();
        for (const auto& app : apps_) seen_.push_back(app->deliveries().size());
    }
    // An answer on the app's scheme for the platform, as its app opens it.
    static bool answer(const std::string& appScheme, const Json& payload) {
        return PlatformSocialApp(appScheme, "outside.app").answer(appScheme, payload);
    }

private:
    std::vector<std::shared_ptr<PlatformSocialApp>> apps_;
    std::vector<size_t> seen_;
};

// The share sheet as the player sees and taps it.
namespace ShareTestSheet {

// The sheet the share SDK shows (or showed last), if any.
inline std::shared_ptr<CorvaneShareView> sheet() {
    return CorvaneShareManager::sharedManager()->shareView();
}

// Lets the sheet's slide in or out run to its end on the manual clock.
inline void finishSlide() {
    advance(CorvaneShareView::kSlideDuration);
    runUntilIdle();
}

// Taps the index-th target of the grid (counted row by row), then lets the
// sheet slide away; a target that is not there fails the test.
inline void tapTarget(std::size_t index) {
    const auto shown = sheet();
    ASSERT_NE(shown, nullptr);
    const auto columns = shown->gridView()->numOfColumns;
    const CorvaneGridViewIndex at(static_cast<NSInteger>(index) / columns, static_cast<NSInteger>(index) % columns);
    const auto cell = shown->gridView()->getGridViewCellWithGridIndex(at);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell));
    finishSlide();
}

}  // namespace ShareTestSheet

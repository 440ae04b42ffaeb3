#include "Platform/ThirdParty/LumoMessenger/PlatformLumoMessengerApp.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PlistValue.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"

namespace {

constexpr const char* lumoStandInType = "pasteBoardDataType";
constexpr const char* lumoStandInMessageKey = "dictInfoData";
constexpr const char* lumoStandInSchemes[] = {"lumo", "lumoopenapi", "lumooauth", "lumofav"};

Json lumoStandInReadRoot() {
    const auto data = UIPasteboard::generalPasteboard()->dataForPasteboardType(lumoStandInType);
    if (!data) return nullptr;
    const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    if (!root || !root->asDictionary()) return nullptr;
    return root->toJson();
}

bool lumoStandInWriteRoot(const Json& root) {
    const auto value = PlistValue::fromJson(root);
    if (!value) return false;
    auto data = NSKeyedArchiver::archivedDataWithRootObject(*value);
    if (!data) return false;
    UIPasteboard::generalPasteboard()->setData(std::move(*data), lumoStandInType);
    return true;
}

std::weak_ptr<PlatformLumoMessengerApp>& lumoStandInCurrent() {
    static std::weak_ptr<PlatformLumoMessengerApp> current;
    return current;
}

}  // namespace

const Json& PlatformLumoMessengerApp::Delivery::message() const {
    static const Json none;
    if (!root.is_object()) return none;
    const auto found = root.find(lumoStandInMessageKey);
    return found == root.end() ? none : *found;
}

std::shared_ptr<PlatformLumoMessengerApp> PlatformLumoMessengerApp::install() {
    ZUN_ASSERT_MAIN_THREAD();
    auto app = std::make_shared<PlatformLumoMessengerApp>();
    app->installed_ = true;
    lumoStandInCurrent() = app;
    std::weak_ptr<PlatformLumoMessengerApp> weak = app;
    for (const char* scheme : lumoStandInSchemes) {
        UIApplication::sharedApplication()->registerURLHandler(scheme, [weak](const NSURL& url) {
            const auto messenger = weak.lock();
            return messenger && messenger->receive(url.absoluteString());
        });
    }
    return app;
}

void PlatformLumoMessengerApp::uninstall() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!installed_) return;
    installed_ = false;
    if (lumoStandInCurrent().lock().get() != this) return;
    for (const char* scheme : lumoStandInSchemes)
        UIApplication::sharedApplication()->registerURLHandler(scheme, nullptr);
}

bool PlatformLumoMessengerApp::receive(const std::string& url) {
    Json root = lumoStandInReadRoot();
    deliveries_.push_back({url, root});
    // The messenger reads a message once: it leaves the pasteboard.
    if (root.is_object() && root.contains(lumoStandInMessageKey)) {
        lastRequest_ = root[lumoStandInMessageKey];
        root.erase(lumoStandInMessageKey);
        lumoStandInWriteRoot(root);
    }
    return true;
}

bool PlatformLumoMessengerApp::answerLastRequest(std::int64_t code, const std::optional<std::string>& errDescription) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!lastRequest_.is_object()) return false;
    const auto type = lastRequest_.find("type");
    const auto sender = lastRequest_.find("fromAppID");
    if (type == lastRequest_.end() || !type->is_number_integer() || sender == lastRequest_.end() ||
        !sender->is_string())
        return false;
    const std::int64_t requestType = JsonNumber::integerValue(*type);
    const std::string senderID = sender->get<std::string>();
    if (requestType != 1 && requestType != 5) return false;
    Json response = Json::object();
    response["type"] = requestType == 1 ? 3 : 6;
    response["fromAppID"] = messengerAppID;
    response["toAppID"] = senderID;
    response["code"] = code;
    if (errDescription) response["errDescription"] = *errDescription;
    if (requestType == 5 && lastRequest_.contains("state")) response["state"] = lastRequest_["state"];
    lastRequest_ = nullptr;
    return sendToApp(senderID, response);
}

bool PlatformLumoMessengerApp::sendToApp(const std::string& appScheme, const Json& message) {
    ZUN_ASSERT_MAIN_THREAD();
    Json root = lumoStandInReadRoot();
    if (!root.is_object()) root = Json::object();
    root[lumoStandInMessageKey] = message;
    if (!lumoStandInWriteRoot(root)) return false;
    const auto url = NSURL::URLWithString(appScheme + "://product=lumo");
    if (!url) return false;
    return UIApplication::sharedApplication()->simulateOpenURL(*url, std::string(bundleIdentifier));
}

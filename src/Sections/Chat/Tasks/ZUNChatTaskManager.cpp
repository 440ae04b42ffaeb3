#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"

#include <cstdio>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Tasks/ZUNChatTaskNavigationController.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

class ZUNChatTaskSDKLibrary : public ZUNChatTaskLibrary {
public:
    void quickSendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& account,
                          std::function<void(NSErrorPtr)> completion) override {
        WrenletSDK::sharedSDK()->messageManager()->quickSendMessage(body, account, std::move(completion));
    }
    void markMessageRead(const std::string& messageId) override {
        WrenletSDK::sharedSDK()->messageManager()->markMessageRead(messageId);
    }
};

std::optional<std::string> chatTaskNonEmptyString(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
    return found->get<std::string>();
}

std::string chatTaskFormat(const char* format, const std::string& value) {
    std::string text = format;
    if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::shared_ptr<ZUNChatTaskLibrary> ZUNChatTaskLibrary::sharedSDKLibrary() {
    static const auto library = std::make_shared<ZUNChatTaskSDKLibrary>();
    return library;
}

std::shared_ptr<ZUNChatTaskManager> ZUNChatTaskManager::manager() {
    static std::shared_ptr<ZUNChatTaskManager> shared;
    static dispatch_once_t once;
    dispatch_once(&once, [] { shared = std::make_shared<ZUNChatTaskManager>(); });
    return shared;
}

void ZUNChatTaskManager::handleChatRemoteNotification(const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    if (UIApplication::sharedApplication()->applicationState() == UIApplicationStateActive) return;
    const auto userId = chatTaskNonEmptyString(params, "user_id_from");
    std::weak_ptr<ZUNChatTaskManager> weak = std::static_pointer_cast<ZUNChatTaskManager>(shared_from_this());
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak, userId] {
            auto self = weak.lock();
            if (self && userId) self->chatWithUserId(*userId);
        },
        zun_appFrontmostViewController());
}

void ZUNChatTaskManager::chatWithUserId(const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    const auto& services = ZUNChatTaskServices::shared();
    const auto front = zun_appFrontmostViewController();
    const auto chatUserOf = [&](const std::shared_ptr<UIViewController>& controller) -> std::optional<std::string> {
        if (!controller || !services.chatPageUserId) return std::nullopt;
        return services.chatPageUserId(controller);
    };
    const auto isMessageCentre = [&](const std::shared_ptr<UIViewController>& controller) {
        return controller && services.isMessageCentre && services.beginOrSubstituteChat &&
               services.isMessageCentre(controller);
    };
    if (const auto frontUser = chatUserOf(front)) {
        if (*frontUser == userId) return;
        // A chat with someone else right above the message centre.
        if (const auto navigation = front->navigationController()) {
            const auto& stack = navigation->viewControllers();
            if (stack.size() > 1 && stack.back() == front && isMessageCentre(stack[stack.size() - 2])) {
                services.beginOrSubstituteChat(stack[stack.size() - 2], userId);
                return;
            }
        }
    }
    if (isMessageCentre(front)) {
        services.beginOrSubstituteChat(front, userId);
        return;
    }
    if (const auto navigation = ZUNChatTaskNavigationController::presentOnTopIfNeeded()) {
        navigation->beginChatWithUserId(userId);
    }
}

void ZUNChatTaskManager::handleChatRemoteNotification(const Json& params, const Json& responseInfo,
                                                      std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = chatTaskNonEmptyString(params, "user_id_from");
    const auto messageId = chatTaskNonEmptyString(params, "message_id");
    std::optional<std::string> typed;
    if (responseInfo.is_object()) {
        const auto found = responseInfo.find(UIUserNotificationActionResponseTypedTextKey);
        if (found != responseInfo.end() && found->is_string()) typed = found->get<std::string>();
    }
    if (!typed || !userId) {
        if (completion) completion();
        return;
    }
    const auto account = WrenletAccount::accountWithUser(*userId, ZUNChatLoginManager::domainName());
    auto library = library_;
    library->quickSendMessage(WrenletTextMessage_jsonTextWithText(*typed), account,
                              [library, messageId, completion](NSErrorPtr error) {
                                  // Read only once the reply has gone: a failed
                                  // send leaves the push's message unread.
                                  if (!error && messageId) library->markMessageRead(*messageId);
                                  if (completion) completion();
                              });
}

bool ZUNChatTaskManager::notificationsEnabled() {
    auto application = UIApplication::sharedApplication();
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        // Before 8.0 the remote types alone decide.
        const auto settings = application->currentUserNotificationSettings();
        return settings && settings->types() != UIUserNotificationTypeNone;
    }
    const auto settings = application->currentUserNotificationSettings();
    return settings && settings->types() != UIUserNotificationTypeNone &&
           application->isRegisteredForRemoteNotifications();
}

void ZUNChatTaskManager::askForUserNotificationPermission() {
    ZUN_ASSERT_MAIN_THREAD();
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kPermissionAskedKey).is_null()) return;
    if (notificationsEnabled()) return;
    defaults->setBool(true, kPermissionAskedKey);
    (void)defaults->synchronize();
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    const std::string message =
        chatTaskFormat(kPermissionMessageFormat, name.is_string() ? name.get<std::string>() : "");
    std::vector<std::string> others;
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) others.emplace_back("设置");
    auto self = std::static_pointer_cast<ZUNChatTaskManager>(shared_from_this());
    auto alert =
        std::make_shared<UIAlertView>(std::nullopt, message, std::shared_ptr<UIAlertViewDelegate>(self, self.get()),
                                      std::string("确定"), std::move(others));
    alert->show();
}

void ZUNChatTaskManager::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&, long buttonIndex) {
    // 0 is "确定".
    if (buttonIndex != 1) return;
    if (const auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString)) {
        UIApplication::sharedApplication()->openURL(*url);
    }
}

#include "Sections/Chat/Tasks/ZUNChatTaskNavigationController.h"

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<ZUNChatTaskNavigationController>& chatTaskNavigationInstance() {
    static std::shared_ptr<ZUNChatTaskNavigationController> instance;
    return instance;
}

void chatTaskNotAvailable(const std::string& what) {
    ZUNAppEventLog::shared().notAvailable("event", "chat task", what);
    ZUNProgressHUD::showErrorWithStatus("not available: " + what);
}

}  // namespace

ZUNChatTaskServices& ZUNChatTaskServices::shared() {
    static ZUNChatTaskServices services;
    return services;
}

std::shared_ptr<ZUNChatTaskNavigationController> ZUNChatTaskNavigationController::create() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& services = ZUNChatTaskServices::shared();
    const auto list = services.makeConversationList ? services.makeConversationList() : nullptr;
    if (!list) {
        chatTaskNotAvailable("conversation list");
        return nullptr;
    }
    auto navigation = std::make_shared<ZUNChatTaskNavigationController>(PassKey<ZUNChatTaskNavigationController>());
    list->setTitle(std::string(kTitle));
    std::weak_ptr<ZUNChatTaskNavigationController> weak = navigation;
    list->navigationItem()->setLeftBarButtonItem(
        UIBarButtonItem::initWithTitle(kCloseTitle, UIBarButtonItemStylePlain, navigation,
                                       bindWeak(weak, &ZUNChatTaskNavigationController::touchExitBarButtonItem)));
    navigation->pushViewController(list, false);
    return navigation;
}

ZUNChatTaskNavigationController::~ZUNChatTaskNavigationController() = default;

std::shared_ptr<ZUNChatTaskNavigationController> ZUNChatTaskNavigationController::instance() {
    return chatTaskNavigationInstance();
}

std::shared_ptr<ZUNChatTaskNavigationController> ZUNChatTaskNavigationController::presentOnTopIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& instance = chatTaskNavigationInstance();
    if (!instance) instance = create();
    if (!instance) return nullptr;
    if (!instance->presentingViewController()) {
        if (const auto front = zun_appFrontmostViewController()) front->presentViewController(instance, true, nullptr);
    }
    return instance;
}

bool ZUNChatTaskNavigationController::isPresenting() {
    const auto& instance = chatTaskNavigationInstance();
    return instance && instance->presentingViewController() != nullptr;
}

void ZUNChatTaskNavigationController::deleteSingleton() {
    // Moved out first: the instance's release may come back here.
    auto dropped = std::move(chatTaskNavigationInstance());
    chatTaskNavigationInstance() = nullptr;
}

void ZUNChatTaskNavigationController::beginChatWithUserId(const std::string& userId) {
    const auto& services = ZUNChatTaskServices::shared();
    const auto chat = services.makeChatPage ? services.makeChatPage(userId) : nullptr;
    if (!chat) {
        chatTaskNotAvailable("chat page");
        return;
    }
    beginChatViewController(chat);
}

void ZUNChatTaskNavigationController::beginChatWithUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    const auto& services = ZUNChatTaskServices::shared();
    const auto chat = services.makeChatPageWithUser ? services.makeChatPageWithUser(user) : nullptr;
    if (!chat) {
        chatTaskNotAvailable("chat page");
        return;
    }
    beginChatViewController(chat);
}

void ZUNChatTaskNavigationController::beginChatWithParams(const Json& params) {
    if (!params.is_object()) return;
    const auto found = params.find("user_id_from");
    if (found == params.end() || !found->is_string() || found->get<std::string>().empty()) return;
    beginChatWithUserId(found->get<std::string>());
}

void ZUNChatTaskNavigationController::beginChatViewController(const std::shared_ptr<UIViewController>& chat) {
    ZUN_ASSERT_MAIN_THREAD();
    popToRootViewControllerAnimated(false);
    std::weak_ptr<ZUNChatTaskNavigationController> weak =
        std::static_pointer_cast<ZUNChatTaskNavigationController>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(),
                   bindWeak(weak, &ZUNChatTaskNavigationController::pushViewController, chat, false));
}

void ZUNChatTaskNavigationController::touchExitBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto presenter = presentingViewController();
    if (!presenter) {
        deleteSingleton();
        return;
    }
    presenter->dismissViewControllerAnimated(true, [] { deleteSingleton(); });
}

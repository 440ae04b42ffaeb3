#include "General/Account/ZUNAccountScreenServices.h"

#include <iostream>
#include <mutex>

#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::mutex& accountServicesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ZUNAccountScreenServices>& accountServicesInstance() {
    static std::shared_ptr<ZUNAccountScreenServices> instance;
    return instance;
}

}  // namespace

ZUNAccountScreenServices::~ZUNAccountScreenServices() = default;

bool ZUNAccountScreenServices::initShare() {
    ZUN_ASSERT_MAIN_THREAD();
    std::cerr << "[Account] share services are not available\n";
    return false;
}

bool ZUNAccountScreenServices::shareText(const std::string&, const std::shared_ptr<UIViewController>&,
                                         ShareCompletion) {
    ZUN_ASSERT_MAIN_THREAD();
    showNotAvailable("sharing");
    return false;
}

bool ZUNAccountScreenServices::pickAvatarPhoto(const std::shared_ptr<UIViewController>&, PhotoCompletion) {
    ZUN_ASSERT_MAIN_THREAD();
    showNotAvailable("photo picking");
    return false;
}

std::shared_ptr<ZUNAccountScreenServices> ZUNAccountScreenServices::shared() {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(accountServicesMutex());
    auto& instance = accountServicesInstance();
    if (!instance) instance = std::make_shared<ZUNAccountScreenServices>();
    return instance;
}

void ZUNAccountScreenServices::setShared(std::shared_ptr<ZUNAccountScreenServices> services) {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(accountServicesMutex());
    accountServicesInstance() = std::move(services);
}

void ZUNAccountScreenServices::showNotAvailable(const std::string& what) {
    ZUN_ASSERT_MAIN_THREAD();
    std::cerr << "[Account] " << what << " is not available\n";
    ZUNProgressHUD::showErrorWithStatus(std::string(kNotAvailableMessage));
}

std::shared_ptr<UIViewController> ZUNAccountScreenServices::screenOrUnavailable(const std::string& className,
                                                                                const Json& arguments) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto screen = ZUNScreenRegistry::make(className, arguments)) return screen;
    auto placeholder = std::make_shared<ZUNUnavailableScreenViewController>(className);
    ZUNScreenRegistry::markScreen(placeholder, className);
    return placeholder;
}

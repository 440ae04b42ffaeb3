#include "General/Base/Login/ZUNLoginFlowServices.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

#include <cstdio>
#include <nlohmann/json.hpp>

ZUNLoginFlowServices::~ZUNLoginFlowServices() = default;

NSErrorPtr ZUNLoginFlowServices::notAvailableError(const std::string& what) {
    ZUN_ASSERT_MAIN_THREAD();
    return NSError::errorWithDomain(kNotAvailableErrorDomain, 1,
                                    {{"NSLocalizedDescription", what + " is not available"}});
}

void ZUNLoginFlowServices::logNotAvailable(const std::string& what) {
    ZUN_ASSERT_MAIN_THREAD();
    std::fprintf(stderr, "[Login] %s is not available\n", what.c_str());
}

void ZUNLoginFlowServices::requestUserInfo(const std::shared_ptr<ZUNLoginUser>&, bool, Answered, Failed failed) {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the user-info request");
    if (failed) failed(nullptr, notAvailableError("the user-info request"));
}

std::shared_ptr<ZUNUserInfoModel> ZUNLoginFlowServices::userInfoModelFromJSON(const Json&) {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the user-info record");
    return nullptr;
}

bool ZUNLoginFlowServices::shouldOpenFirstTimeLogin(const ZUNUserInfoModel&) {
    ZUN_ASSERT_MAIN_THREAD();
    return false;
}

Json ZUNLoginFlowServices::JSONFromUserInfoModel(const ZUNUserInfoModel&) {
    ZUN_ASSERT_MAIN_THREAD();
    return nullptr;
}

void ZUNLoginFlowServices::refreshUserInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the user-info refresh");
}

void ZUNLoginFlowServices::removeCachedUserInfo(const std::string&) {}

std::shared_ptr<UIViewController> ZUNLoginFlowServices::firstTimeLoginController(
    const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNUserInfoModel>&, FinishBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the first-time settings screen");
    return nullptr;
}

std::shared_ptr<UIViewController> ZUNLoginFlowServices::captchaController(const Json&) {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the captcha page");
    return nullptr;
}

bool ZUNLoginFlowServices::checkAndShowNetworkFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    return false;
}

void ZUNLoginFlowServices::showErrorMessage(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the progress HUD (message: " + message + ")");
}

void ZUNLoginFlowServices::reportPushToken() {
    ZUN_ASSERT_MAIN_THREAD();
    logNotAvailable("the push-token report");
}

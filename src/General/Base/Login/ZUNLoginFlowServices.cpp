#include "General/Base/Login/ZUNLoginFlowServices.h"

#include <cstdio>
#include <nlohmann/json.hpp>

ZUNLoginFlowServices::~ZUNLoginFlowServices() = default;

NSErrorPtr ZUNLoginFlowServices::notAvailableError(const std::string& what) {
    return NSError::errorWithDomain(kNotAvailableErrorDomain, 1,
                                    {{"NSLocalizedDescription", what + " is not available"}});
}

void ZUNLoginFlowServices::logNotAvailable(const std::string& what) {
    std::fprintf(stderr, "[Login] %s is not available\n", what.c_str());
}

void ZUNLoginFlowServices::requestUserInfo(const std::shared_ptr<ZUNLoginUser>&, bool, Answered, Failed failed) {
    logNotAvailable("the user-info request");
    if (failed) failed(nullptr, notAvailableError("the user-info request"));
}

std::shared_ptr<ZUNUserInfoModel> ZUNLoginFlowServices::userInfoModelFromJSON(const Json&) {
    logNotAvailable("the user-info record");
    return nullptr;
}

bool ZUNLoginFlowServices::shouldOpenFirstTimeLogin(const ZUNUserInfoModel&) {
    return false;
}

Json ZUNLoginFlowServices::JSONFromUserInfoModel(const ZUNUserInfoModel&) {
    return nullptr;
}

void ZUNLoginFlowServices::refreshUserInfo() {
    logNotAvailable("the user-info refresh");
}

void ZUNLoginFlowServices::removeCachedUserInfo(const std::string&) {}

std::shared_ptr<UIViewController> ZUNLoginFlowServices::firstTimeLoginController(
    const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNUserInfoModel>&, FinishBlock) {
    logNotAvailable("the first-time settings screen");
    return nullptr;
}

std::shared_ptr<UIViewController> ZUNLoginFlowServices::captchaController(const Json&) {
    logNotAvailable("the captcha page");
    return nullptr;
}

bool ZUNLoginFlowServices::checkAndShowNetworkFailure() {
    return false;
}

void ZUNLoginFlowServices::showErrorMessage(const std::string& message) {
    logNotAvailable("the progress HUD (message: " + message + ")");
}

void ZUNLoginFlowServices::reportPushToken() {
    logNotAvailable("the push-token report");
}

#include "General/Base/UserInfo/ZUNUserInfoLoginFlowServices.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNLoginHTTPRequestOperationManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"

void ZUNUserInfoLoginFlowServices::install() {
    ZUNLoginManager::manager()->setFlowServices(std::make_shared<ZUNUserInfoLoginFlowServices>());
}

void ZUNUserInfoLoginFlowServices::requestUserInfo(const std::shared_ptr<ZUNLoginUser>& user, bool justRegistered,
                                                   Answered answered, Failed failed) {
    const auto requests = ZUNLoginHTTPRequestOperationManager::initWithUser(user);
    if (justRegistered) requests->setCaptchaTypeForJustRegisted();
    requests->GET(
        "/shortcut/user-info/", Json(),
        [answered](const std::shared_ptr<HTTPRequestOperation>& operation, const Json& answer) {
            if (answered) answered(operation, answer);
        },
        [failed](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error) {
            if (failed) failed(operation, error);
        });
}

std::shared_ptr<ZUNUserInfoModel> ZUNUserInfoLoginFlowServices::userInfoModelFromJSON(const Json& dictionary) {
    return ZUNUserInfoModel::modelFromJSON(dictionary);
}

bool ZUNUserInfoLoginFlowServices::shouldOpenFirstTimeLogin(const ZUNUserInfoModel& model) {
    return model.shouldOpenFirstTimeLogin;
}

Json ZUNUserInfoLoginFlowServices::JSONFromUserInfoModel(const ZUNUserInfoModel& model) {
    return model.JSONDictionary();
}

void ZUNUserInfoLoginFlowServices::refreshUserInfo() {
    ZUNUserInfoManager::manager()->refresh();
}

void ZUNUserInfoLoginFlowServices::removeCachedUserInfo(const std::string& account) {
    ZUNUserInfoManager::removeCachedUserInfoForPassmere(account);
}

#pragma once

#include <memory>

#include "General/Base/Login/ZUNLoginFlowServices.h"

// The login flow's services over the request pipeline and the profile
// manager: the profile request with the login-time request manager, the
// profile record and the profile refresh. The screens, the HUD and the
// push-token report keep their "not available" defaults until those parts
// install theirs (in a subclass installed the same way).
class ZUNUserInfoLoginFlowServices : public ZUNLoginFlowServices {
public:
    // Installs a new instance in the shared login manager. Main thread.
    static void install();

    void requestUserInfo(const std::shared_ptr<ZUNLoginUser>& user, bool justRegistered, Answered answered,
                         Failed failed) override;
    std::shared_ptr<ZUNUserInfoModel> userInfoModelFromJSON(const Json& dictionary) override;
    bool shouldOpenFirstTimeLogin(const ZUNUserInfoModel& model) override;
    Json JSONFromUserInfoModel(const ZUNUserInfoModel& model) override;
    void refreshUserInfo() override;
    void removeCachedUserInfo(const std::string& account) override;
};

#include "General/StartupConfig/ZUNApplicationVersionChecker.h"

#include <atomic>

#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

std::atomic<bool> versionCheckerAlertShown{false};

std::string versionCheckerFormatTitle(const std::optional<std::string>& name) {
    return "新版本" + name.value_or("");
}

}  // namespace

ZUNApplicationVersionChecker::ZUNApplicationVersionChecker()
    : applicationVersionModel(ZUNApplicationVersionModel::currentModel()) {}

void ZUNApplicationVersionChecker::check() {
    ZUN_ASSERT_MAIN_THREAD();
    (void)checkApplicationVersion();
}

NSComparisonResult ZUNApplicationVersionChecker::compareVersion(const std::string& version,
                                                                const std::string& otherVersion) {
    ZUN_ASSERT_MAIN_THREAD();
    return compareVersions(version, otherVersion);
}

bool ZUNApplicationVersionChecker::checkApplicationVersion() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& model = applicationVersionModel;
    if (!model || !model->valid()) return true;
    const auto current = model->currentVersion().value_or("");
    bool forcing = false;
    if (compareVersion(current, *model->minimumVersion) == NSOrderedAscending) {
        forcing = true;
    } else if (compareVersion(current, *model->newestVersion) != NSOrderedAscending) {
        return true;
    } else if (onlyEssentialUpdate) {
        return false;
    }
    if (model->compulsiveUpdating) showUpdateViewWithForcingToUpdate(forcing);
    return false;
}

bool ZUNApplicationVersionChecker::hasShownUpdateAlertInThisLaunch() {
    ZUN_ASSERT_MAIN_THREAD();
    return versionCheckerAlertShown.load();
}

void ZUNApplicationVersionChecker::showUpdateViewWithForcingToUpdate(bool forcing) {
    ZUN_ASSERT_MAIN_THREAD();
    // A non-forcing alert comes once per launch; a forcing one returns after
    // each "确定" so that an app below the minimum version stays blocked.
    if (!forcing && versionCheckerAlertShown.exchange(true)) return;
    forcing_ = forcing;
    const auto& model = applicationVersionModel;
    auto self = this->self<ZUNApplicationVersionChecker>();
    auto alert = std::make_shared<UIAlertView>(
        versionCheckerFormatTitle(model ? model->name : std::nullopt), model ? model->desc : std::nullopt, self,
        forcing ? std::nullopt : std::optional<std::string>("取消"), std::vector<std::string>{"确定"});
    // The alert holds its delegate weakly: keep the checker alive with it.
    static const char keepCheckerKey = 0;
    alert->setAssociatedObject(&keepCheckerKey, std::shared_ptr<NSObject>(self));
    alert->show();
}

void ZUNApplicationVersionChecker::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&,
                                                                 long buttonIndex) {
    if (buttonIndex != (forcing_ ? 0 : 1)) return;
    const auto& model = applicationVersionModel;
    if (model && model->downloadUrl) {
        if (auto url = NSURL::URLWithString(*model->downloadUrl)) UIApplication::sharedApplication()->openURL(*url);
    }
    if (!forcing_) return;
    auto self = this->self<ZUNApplicationVersionChecker>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.1 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [self] { self->showUpdateViewWithForcingToUpdate(true); });
}

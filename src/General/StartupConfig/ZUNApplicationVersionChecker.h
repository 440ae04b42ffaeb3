#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIAlertView.h"

class ZUNApplicationVersionModel;

// Compares the running version with the configured newest and minimum
// versions and asks the user to update when it is too old. A checker made
// with the default constructor announces only a version below the minimum
// (onlyEssentialUpdate), and only when the configuration allows the alert
// ("iOS.check"). The update alert is shown at most once per launch (a
// forcing one stays up: tapping "确定" opens the download page and keeps it).
// Main thread only.
class ZUNApplicationVersionChecker : public NSObject, public UIAlertViewDelegate {
public:
    ZUNApplicationVersionChecker();

    bool onlyEssentialUpdate = true;
    std::shared_ptr<ZUNApplicationVersionModel> applicationVersionModel;

    void check();
    // YES when nothing needs announcing.
    bool checkApplicationVersion();
    static NSComparisonResult compareVersion(const std::string& version, const std::string& otherVersion);
    void showUpdateViewWithForcingToUpdate(bool forcing);

    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;

    // Whether the non-forcing update alert was shown in this process already.
    static bool hasShownUpdateAlertInThisLaunch();

private:
    bool forcing_ = false;
};

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAccountThawViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAuthSmsViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindGuideViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobilePasswordLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();

    // Mobile password login, SMS re-verification, bind guide, account thaw.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobilePasswordLoginViewController>(
        CorvaneCoinrailMobilePasswordLoginViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileAuthSmsViewController>(
        CorvaneCoinrailMobileAuthSmsViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileBindGuideViewController>(
        CorvaneCoinrailMobileBindGuideViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileAccountThawViewController>(
        CorvaneCoinrailMobileAccountThawViewController::kClassName);
}

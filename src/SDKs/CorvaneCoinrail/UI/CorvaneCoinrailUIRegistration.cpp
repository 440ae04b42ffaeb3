#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"
// Mobile registration, password, security e-mail and security web page.
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileEmailBindResultViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileInputPhoneViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileRegisterViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSettingPasswordViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileVerifyEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();
    // Mobile registration, password, security e-mail and security web page.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileInputPhoneViewController>(
        "CorvaneCoinrailMobileInputPhoneViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileRegisterViewController>(
        "CorvaneCoinrailMobileRegisterViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileSettingPasswordViewController>(
        "CorvaneCoinrailMobileSettingPasswordViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileBindEmailViewController>(
        "CorvaneCoinrailMobileBindEmailViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileVerifyEmailViewController>(
        "CorvaneCoinrailMobileVerifyEmailViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileEmailBindResultViewController>(
        "CorvaneCoinrailMobileEmailBindResultViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailPassmereMobileSecurityWebViewController>(
        "CorvaneCoinrailPassmereMobileSecurityWebViewController");
}

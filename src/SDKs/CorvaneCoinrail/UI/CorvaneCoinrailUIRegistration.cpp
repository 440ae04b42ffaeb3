#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBindGuestUserViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailInputMobileNumberViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginChannelViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMainLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAccountThawViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAuthSmsViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindGuideViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileEmailBindResultViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileInputPhoneViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobilePasswordLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileRegisterViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSMSLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSettingPasswordViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileVerifyEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNewUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailOldUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();

    // Mobile login: number entry, login card, SMS login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailInputMobileNumberViewController>(
        "CorvaneCoinrailInputMobileNumberViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileLoginViewController>("CorvaneCoinrailMobileLoginViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileSMSLoginViewController>(
        "CorvaneCoinrailMobileSMSLoginViewController");
    // Mobile password login, SMS re-verification, bind guide, account thaw.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobilePasswordLoginViewController>(
        CorvaneCoinrailMobilePasswordLoginViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileAuthSmsViewController>(
        CorvaneCoinrailMobileAuthSmsViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileBindGuideViewController>(
        CorvaneCoinrailMobileBindGuideViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileAccountThawViewController>(
        CorvaneCoinrailMobileAccountThawViewController::kClassName);
    // Mail login and returning-user login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailNewUserLoginViewController>(
        CorvaneCoinrailNewUserLoginViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailOldUserLoginViewController>(
        CorvaneCoinrailOldUserLoginViewController::kClassName);
    // Channel grid, channel list and web login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMainLoginViewController>("CorvaneCoinrailMainLoginViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailLoginChannelViewController>(
        "CorvaneCoinrailLoginChannelViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailLoginWebViewController>("CorvaneCoinrailLoginWebViewController");
    // Account list, guest binding, mail login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailAccountListViewController>("CorvaneCoinrailAccountListViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailBindGuestUserViewController>(
        "CorvaneCoinrailBindGuestUserViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailEmailLoginViewController>("CorvaneCoinrailEmailLoginViewController");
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

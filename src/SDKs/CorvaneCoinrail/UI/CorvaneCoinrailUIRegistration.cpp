#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailInputMobileNumberViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSMSLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();

    // Mobile login: number entry, login card, SMS login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailInputMobileNumberViewController>(
        "CorvaneCoinrailInputMobileNumberViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileLoginViewController>("CorvaneCoinrailMobileLoginViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileSMSLoginViewController>(
        "CorvaneCoinrailMobileSMSLoginViewController");
}

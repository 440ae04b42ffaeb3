#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

// Mail login and returning-user login.
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNewUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailOldUserLoginViewController.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();

    // Mail login and returning-user login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailNewUserLoginViewController>(
        CorvaneCoinrailNewUserLoginViewController::kClassName);
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailOldUserLoginViewController>(
        CorvaneCoinrailOldUserLoginViewController::kClassName);
}

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBindGuestUserViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();

    // Account list, guest binding, mail login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailAccountListViewController>("CorvaneCoinrailAccountListViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailBindGuestUserViewController>(
        "CorvaneCoinrailBindGuestUserViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailEmailLoginViewController>("CorvaneCoinrailEmailLoginViewController");
}

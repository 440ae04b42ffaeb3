#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterRegistration.h"

#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentRegistration.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenWebViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMobileAccountManagerViewController.h"

void CorvaneCoinrailRegisterUserCenter() {
    CorvaneCoinrailRegisterPayment();
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMavenViewController>("CorvaneCoinrailMavenViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMavenWebViewController>("CorvaneCoinrailMavenWebViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMobileAccountManagerViewController>(
        "CorvaneCoinrailMobileAccountManagerViewController");
}

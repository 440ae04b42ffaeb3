/*
 * Ties four payment screen classes to name strings in the screen registry.
 * CorvaneCoinrailPushScreen looks screens up by such a string, so a name changed here must change
 * wherever it is passed as a class name.
 */
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentRegistration.h"

#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailAccountRechargeViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayWebViewController.h"

void CorvaneCoinrailRegisterPayment() {
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailPayChannelViewController>("CorvaneCoinrailPayChannelViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailPayWebViewController>("CorvaneCoinrailPayWebViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailAccountRechargeViewController>(
        "CorvaneCoinrailAccountRechargeViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailRechargeAmountViewController>(
        "CorvaneCoinrailRechargeAmountViewController");
}

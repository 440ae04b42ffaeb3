#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"
// Channel grid, channel list and web login.
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginChannelViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMainLoginViewController.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();
    // Channel grid, channel list and web login.
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailMainLoginViewController>("CorvaneCoinrailMainLoginViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailLoginChannelViewController>(
        "CorvaneCoinrailLoginChannelViewController");
    CorvaneCoinrailRegisterScreen<CorvaneCoinrailLoginWebViewController>("CorvaneCoinrailLoginWebViewController");
}

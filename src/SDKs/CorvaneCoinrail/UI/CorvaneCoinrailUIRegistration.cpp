#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"

#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

void CorvaneCoinrailRegisterUI() {
    SimpleHUD::registerWithScheduler();
}

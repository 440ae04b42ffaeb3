#pragma once

// Registers the payment screens with the SDK's screen registry: the
// pay-channel screen (which the manager's payOrder opens), the cashier page
// and the two recharge screens. Call once at launch, after
// CorvaneCoinrailRegisterUI(); calling again re-registers the same screens.
void CorvaneCoinrailRegisterPayment();

#pragma once

// Registers the user centre's screens with the SDK's screen registry (the
// user centre itself, which the manager's user-management entry opens, its
// web page and the account management screen) and the payment screens it
// leads to (CorvaneCoinrailRegisterPayment). Call once at launch, after
// CorvaneCoinrailRegisterUI().
void CorvaneCoinrailRegisterUserCenter();

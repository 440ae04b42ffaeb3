#pragma once

// Hooks the SDK's screen layer into the SDK core: the welcome banner becomes
// the scheduler's welcome presenter, and every screen class built so far
// registers its factory with CorvaneCoinrailScreenRegistry. Called once at
// launch, after the SDK's set-up; calling it again changes nothing.
void CorvaneCoinrailRegisterUI();

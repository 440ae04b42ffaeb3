#pragma once
// The login SDK's fake servers live with the app host, which runs them in its
// demo; tests include them under this name.
#include "AppHost/CoinrailServer/FakeCoinrailServers.h"

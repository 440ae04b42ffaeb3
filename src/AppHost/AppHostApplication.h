#pragma once
#include "AppHost/AppHost.h"

// The app zun-app runs: how to make its application delegate and where its
// app event log is (for "launch" and "log"). Shared by main() and the tests that
// play the demo script.
AppHost::Application AppHostTheApplication();

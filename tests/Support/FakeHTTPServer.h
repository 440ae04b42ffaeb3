#pragma once
// The loopback HTTP server lives with the app host, which serves its demo
// through it; tests include it under this name.
#include "AppHost/HTTPServer/FakeHTTPServer.h"

#pragma once
// The scripted chat server lives with the app host, whose demo chats with it;
// tests include it under this name.
#include "AppHost/ChatServer/FakeChatServer.h"

// The openssl tool makes the server's certificate: without it, requireTool
// (TestRequirements.h) records a skip, or a failure under CI.
[[nodiscard]] bool requireFakeChatServer();

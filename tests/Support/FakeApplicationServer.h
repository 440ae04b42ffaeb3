#pragma once
// The fake application server (shared with the app host's demo server, see
// AppHost/ApplicationServer/FakeApplicationServer.h) and the fixture of tests
// whose app talks to it.
#include "AppHost/ApplicationServer/FakeApplicationServer.h"
#include "PlatformTest.h"

// A test whose app talks to a FakeApplicationServer: the configured host is
// the server (set before anything reads the bundle), and fixtures come from
// tests/Support/fixtures.
class ApplicationServerTest : public PlatformTest {
protected:
    void SetUp() override;
    FakeApplicationServer server;
};

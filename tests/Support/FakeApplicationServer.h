#pragma once
// The fake application server (shared with the app host's demo server, see
// AppHost/ApplicationServer/FakeApplicationServer.h) and the fixture of tests
// whose app talks to it.
#include "AppHost/ApplicationServer/FakeApplicationServer.h"
#include "PlatformTest.h"

// A test whose app talks to a FakeApplicationServer: the configured host is
// the server (set before anything reads the bundle), and fixtures come from
// tests/Support/fixtures.
//
// Responders may capture the test (`this`) and read its members: TearDown
// stops the server and waits for the answers under way before anything of
// the test is destroyed (a derived test's members die before `server` does).
// A derived TearDown that needs the server calls this one last.
class ApplicationServerTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
    FakeApplicationServer server;
};

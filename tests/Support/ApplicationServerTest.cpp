#include "FakeApplicationServer.h"

void ApplicationServerTest::SetUp() {
    PlatformTest::SetUp();
    FakeApplicationServer::setFixtureDirectory(ZUN_TEST_FIXTURES_DIR);
    server.useAsConfiguredHost(sandboxRoot() / "AppBundle");
}

void ApplicationServerTest::TearDown() {
    server.stop();
    PlatformTest::TearDown();
}

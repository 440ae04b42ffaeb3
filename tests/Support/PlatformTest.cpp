#include "PlatformTest.h"

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

void PlatformTest::SetUp() {
    PlatformClock::useManualClock();
    NSRunLoop::mainRunLoop();  // installs the manual clock's hooks
    std::string pattern = (fs::temp_directory_path() / "zun-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sandboxRoot_ = pattern;
    PlatformSandbox::setRoot(sandboxRoot_ / "device");
    PlatformSandbox::setBundlePath(ZUN_TEST_RESOURCES_DIR);
}

void PlatformTest::TearDown() {
    std::error_code ec;
    if (!sandboxRoot_.empty() && !std::getenv("ZUN_KEEP_SANDBOX")) fs::remove_all(sandboxRoot_, ec);
}

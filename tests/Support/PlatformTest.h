#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "RunLoopPump.h"

// Base fixture of every test: a fresh sandbox root (app container and
// keychain) in a temporary folder, the app bundle from resources/, and the
// manual clock (time moves only through advance(); see RunLoopPump.h for
// runUntilIdle, runUntil and advance). Each test runs in its own process, so
// singletons start fresh.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path sandboxRoot() const { return sandboxRoot_; }

private:
    std::filesystem::path sandboxRoot_;
};

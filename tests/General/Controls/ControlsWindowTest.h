#pragma once
#include <memory>

#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

// A fixture with a key window of the default phone size, for controls that
// need one (touches, pop-ups, the HUD).
class ControlsWindowTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

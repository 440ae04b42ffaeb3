#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIInterfaceOrientation.h"

// The device as UIKit shows it, read from PlatformDevice (which tests and the
// app host set). The idiom follows the model: a model starting with "iPad" is
// a pad, anything else a phone.
class UIDevice : public NSObject {
public:
    static std::shared_ptr<UIDevice> currentDevice();

    std::string systemVersion() const;
    std::string model() const;
    std::string name() const;
    std::optional<std::string> identifierForVendor() const;
    UIUserInterfaceIdiom userInterfaceIdiom() const;
};

// UI_USER_INTERFACE_IDIOM().
UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM();

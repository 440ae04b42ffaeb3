#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailResource.h"

#include "Platform/Foundation/NSBundle.h"

std::shared_ptr<NSBundle> CorvaneCoinrailResource::frameworkBundle() {
    static const std::shared_ptr<NSBundle> bundle =
        NSBundle::bundleWithPath(NSBundle::mainBundle()->resourcePath() + "/CorvaneCoinrail.bundle");
    return bundle;
}

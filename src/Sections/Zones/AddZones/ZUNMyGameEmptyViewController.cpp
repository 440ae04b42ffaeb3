#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNEmptyGameViewControllerStyleSheet ZUNMyGameEmptyViewController::customCss() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNEmptyGameViewControllerStyleSheet::lightStyleSheet();
}

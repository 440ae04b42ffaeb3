#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"

ZUNEmptyGameViewControllerStyleSheet ZUNMyGameEmptyViewController::customCss() const {
    return ZUNEmptyGameViewControllerStyleSheet::lightStyleSheet();
}

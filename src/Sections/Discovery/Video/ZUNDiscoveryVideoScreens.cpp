#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Discovery/Video/ZUNVideoListViewController.h"

void ZUNDiscoveryVideoScreens::registerScreens() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNVideoDetailViewController>("ZUNVideoDetailViewController");
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNVideoListViewController>("ZUNVideoListViewController");
}
